/*
 * Finds a free port by listening on port 0, then closes it.
 */
#include "closed_port.h"

#include <QTcpServer>

quint16 portWithNothingListening() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), after which serverPort() gives 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
