/*
 * Turns constant tables of agencies, supervisors, people and requests into database rows, with
 * dates counted from the given time. People are inserted before their time-off requests, because
 * those copy names and user ids from the finished Employee list. Generated values come from
 * counters and remainders rather than random numbers, so the same start time gives the same data.
 * Database errors are not caught here and end the seeding.
 */
#include "seed.h"

#include <QJsonObject>
#include <iterator>

#include "employees.h"
#include "sql.h"
#include "time_off_records.h"

namespace {

// The code is held as text even when it is numeric; codeIsNumber records the difference, as for
// "4821".
struct SeedAgency {
    const char* code;
    const char* name;
    bool codeIsNumber;
};

const SeedAgency kAgencies[] = {
    {"ALPHA", "Alpha Staffing", false},
    {"4821", "Northshore Labour", true},
    {"PCW", "Pacific Crew Works", false},
};

// The position in kSupervisors matters, because SeedRequest refers to a supervisor by index.
struct SeedSupervisor {
    const char* id;
    const char* name;
    bool hasPicture;
};

// Pictures are "<id>.jpg", the name the kiosk's form also builds from a supervisor id; the last
// one has no picture on file.
const SeedSupervisor kSupervisors[] = {
    {"b7d1c2a4-5e6f-4a1b-9c2d-3e4f5a6b7c01", "Helen Park", true},
    {"b7d1c2a4-5e6f-4a1b-9c2d-3e4f5a6b7c02", "Marcus Bell", true},
    {"b7d1c2a4-5e6f-4a1b-9c2d-3e4f5a6b7c03", "Grace Whitfield", true},
    {"b7d1c2a4-5e6f-4a1b-9c2d-3e4f5a6b7c04", "Ravi Chandran", false},
};

enum class Presence { ClockedOut, ClockedIn };

// Null siteLocation, workDone and agencyCode mean that the person has none. openShiftMinutesAgo is
// read only for someone who is ClockedIn.
struct SeedPerson {
    const char* userId;
    const char* cardId;  // for temporary workers: the phone digits
    const char* firstName;
    const char* lastName;
    const char* aliasName;
    const char* jobDescription;
    const char* shiftType;
    const char* payMethod;
    const char* siteLocation;
    const char* workDone;
    const char* agencyCode;  // set for temporary workers
    Presence presence;
    int openShiftMinutesAgo;
};

// The values index kPeople and the list seedPeople returns, so the order here must match the
// table: Maria is 0 and Sofia is 5. A person added in the middle of one must be added at the same
// place in the other.
enum Person { Maria, Daniel, Priya, Tomasz, Kevin, Sofia };

// Pay methods differ in case, "Salary" for Priya and "salary" for Tomasz, and both have to count
// as salaried in seedPeople.
const SeedPerson kPeople[] = {
    {"3f6d2c9a-7b1e-4c5d-9a8f-1e2d3c4b5a01", "41702155", "Maria", "Lopez", "Mari",
     "Forklift Operator", "Hourly", "Hourly", "VIVIDERE",
     "Grain - Bulk to Bulk, Grain - Bulk to Bag ,Malt", nullptr, Presence::ClockedOut, 0},
    {"3f6d2c9a-7b1e-4c5d-9a8f-1e2d3c4b5a02", "41702288", "Daniel", "Okafor", "Dan",
     "Bagging Line Lead", "Piece Work/Hourly", "Piece Work", "VIVIDERE",
     "Grain - Bag to Bag, Grain - Bulk to Bag", nullptr, Presence::ClockedIn, 190},
    {"3f6d2c9a-7b1e-4c5d-9a8f-1e2d3c4b5a03", "41702301", "Priya", "Raman", "Priya",
     "Operations Manager", "Salaried", "Salary", "RIDERUR", nullptr, nullptr, Presence::ClockedOut,
     0},
    {"3f6d2c9a-7b1e-4c5d-9a8f-1e2d3c4b5a04", "41702417", "Tomasz", "Nowak", "Tom",
     "Maintenance Planner", "Hourly", "salary", "DODE", "Maintenance - Projects", nullptr,
     Presence::ClockedIn, 300},
    {"3f6d2c9a-7b1e-4c5d-9a8f-1e2d3c4b5a05", "6045550123", "Kevin", "Tran", "Kev",
     "Temporary Worker", "Hourly", "Hourly", nullptr, nullptr, "ALPHA", Presence::ClockedIn, 125},
    {"3f6d2c9a-7b1e-4c5d-9a8f-1e2d3c4b5a06", "7785550188", "Sofia", "Haddad", "Sofi",
     "Temporary Worker", "Piece Work/Hourly", "Piece Work", nullptr, nullptr, "4821",
     Presence::ClockedOut, 0},
};

// Each entry is a comma-separated list that workDoneItems turns into the items of one shift.
const char* const kWorkDoneRotation[] = {
    "Grain - Bulk to Bulk, Malt",
    "Grain - Bulk to Bag",
    "Plastic - Bulk to Bag, Plastic - Totes, Shunter Operator",
    "Maintenance - Regular",
    "Pulp, Lumber",
};

const char* const kDevices[] = {"YARD-KIOSK-01", "YARD-KIOSK-02"};

// The UTC spec carries a wall-clock reading unchanged. No daylight-saving jump can shift or skip
// an hour, so 7:00 stays 7:00 on any date.
QDateTime at(const QDate& day, int hour, int minute) {
    return QDateTime(day, QTime(hour, minute), Qt::UTC);
}

// Negative counts reach into the past, and the time of day is dropped.
QDate dayFrom(const QDateTime& now, int days) {
    return now.date().addDays(days);
}

void seedAgencies(const QSqlDatabase& db) {
    for (const SeedAgency& agency : kAgencies) {
        runSql(db,
               QStringLiteral("INSERT INTO agencies (code, name, code_is_number) VALUES (?, ?, ?)"),
               {QString::fromUtf8(agency.code), QString::fromUtf8(agency.name),
                agency.codeIsNumber ? 1 : 0});
    }
}

void seedSupervisors(const QSqlDatabase& db) {
    for (const SeedSupervisor& supervisor : kSupervisors) {
        const QString id = QString::fromUtf8(supervisor.id);
        runSql(db, QStringLiteral("INSERT INTO supervisors (id, name, avatar) VALUES (?, ?, ?)"),
               {id, QString::fromUtf8(supervisor.name),
                text(supervisor.hasPicture ? id + QStringLiteral(".jpg") : QString())});
    }
}

// Leaves id unset, since it exists only after the insert; seedPeople fills it in.
Employee employeeFrom(const SeedPerson& person) {
    Employee employee;
    employee.userId = QString::fromUtf8(person.userId);
    employee.cardId = QString::fromUtf8(person.cardId);
    employee.firstName = QString::fromUtf8(person.firstName);
    employee.lastName = QString::fromUtf8(person.lastName);
    employee.aliasName = QString::fromUtf8(person.aliasName);
    employee.jobDescription = QString::fromUtf8(person.jobDescription);
    employee.shiftType = QString::fromUtf8(person.shiftType);
    employee.payMethod = QString::fromUtf8(person.payMethod);
    employee.siteLocation =
        person.siteLocation ? QString::fromUtf8(person.siteLocation) : QString();
    employee.workDone = person.workDone ? QString::fromUtf8(person.workDone) : QString();
    employee.avatar = employee.userId + QStringLiteral(".png");
    // Having an agency code is what makes someone a temporary worker.
    employee.isTempWorker = person.agencyCode != nullptr;
    return employee;
}

// Closed shifts on the weekdays of the last three weeks, so both halves of the month have rows.
void seedPastShifts(const QSqlDatabase& db, qint64 employeeId, const SeedPerson& person,
                    const QDateTime& now, bool salaried) {
    // People without a site of their own, such as the temporary workers, still need one on their
    // shifts.
    const QString site =
        person.siteLocation ? QString::fromUtf8(person.siteLocation) : QStringLiteral("VIVIDERE");
    // Any 21 days in a row hold 15 weekdays, so n runs from 0 to 14. It advances only for days
    // that get a shift, which keeps the cycles below unbroken across weekends.
    for (int daysAgo = 21, n = 0; daysAgo >= 1; --daysAgo) {
        const QDate day = dayFrom(now, -daysAgo);
        if (day.dayOfWeek() > 5) {
            continue;
        }
        Shift shift;
        shift.employeeId = employeeId;
        // Starts cycle through 7:00, 7:15 and 7:30.
        shift.start = at(day, 7, (n % 3) * 15);
        // Adds 0 to 74 minutes to 15:00, so the end always follows the start. For n = 4, 92 % 75
        // is 17 and the shift runs from 7:15 to 15:17.
        shift.end = at(day, 15, 0).addSecs(60 * ((n * 23) % 75));
        shift.punchType = QStringLiteral("out");
        shift.shiftType = QString::fromUtf8(person.shiftType);
        // Salaried people's shifts keep an empty list of work items.
        if (!salaried) {
            shift.workDoneItems = workDoneItems(
                QString::fromUtf8(kWorkDoneRotation[n % std::size(kWorkDoneRotation)]));
        }
        shift.siteLocation = site;
        shift.deviceName = QString::fromUtf8(kDevices[n % std::size(kDevices)]);
        insertShift(db, shift);
        ++n;
    }
}

// A lunch break and a row from the old catalogue whose unchosen item has an empty value.
void seedOddRows(const QSqlDatabase& db, qint64 employeeId, const QDateTime& now) {
    // Steps back over a weekend: on a Monday it goes from Sunday through Saturday to Friday. Maria
    // already has a generated shift on that day, so the 11:30 break falls inside it.
    QDate lastWeekday = dayFrom(now, -1);
    while (lastWeekday.dayOfWeek() > 5) {
        lastWeekday = lastWeekday.addDays(-1);
    }
    Shift lunch;
    lunch.employeeId = employeeId;
    lunch.start = at(lastWeekday, 11, 30);
    lunch.end = at(lastWeekday, 12, 0);
    lunch.punchType = QStringLiteral("break");
    lunch.siteLocation = QStringLiteral("VIVIDERE");
    lunch.deviceName = QString::fromUtf8(kDevices[0]);
    insertShift(db, lunch);

    Shift legacy;
    legacy.employeeId = employeeId;
    // Four weeks back lies before the 21 days that seedPastShifts fills, so this row can't collide
    // with a generated shift.
    legacy.start = at(dayFrom(now, -28), 6, 45);
    legacy.end = at(dayFrom(now, -28), 14, 50);
    legacy.punchType = QStringLiteral("out");
    legacy.shiftType = QStringLiteral("Hourly");
    legacy.workDoneItems = {
        QJsonObject{{QStringLiteral("label"), QStringLiteral("Grain - Other")},
                    {QStringLiteral("value"), QStringLiteral("Grain - Other")}},
        QJsonObject{{QStringLiteral("label"), QStringLiteral("Bentonite")},
                    {QStringLiteral("value"), QString()}},
    };
    legacy.siteLocation = QStringLiteral("RIDERUR");
    legacy.deviceName = QString::fromUtf8(kDevices[1]);
    insertShift(db, legacy);
}

// The shift counts as open because its end is never set and its punch type is "in".
void seedOpenShift(const QSqlDatabase& db, qint64 employeeId, const SeedPerson& person,
                   const QDateTime& now) {
    Shift shift;
    shift.employeeId = employeeId;
    // The date is taken from the shifted time, not from now, because the subtraction can cross
    // midnight: 300 minutes before 02:10 is 21:10 on the previous day. Seconds are then cut off by
    // rebuilding the time from hour and minute.
    const QDateTime start = now.addSecs(-60 * person.openShiftMinutesAgo);
    shift.start =
        QDateTime(start.date(), QTime(start.time().hour(), start.time().minute()), Qt::UTC);
    shift.punchType = QStringLiteral("in");
    shift.shiftType = QString::fromUtf8(person.shiftType);
    shift.siteLocation =
        person.siteLocation ? QString::fromUtf8(person.siteLocation) : QStringLiteral("VIVIDERE");
    shift.deviceName = QString::fromUtf8(kDevices[0]);
    insertShift(db, shift);
}

// Returns the people in kPeople order with their database ids, so that a Person value can be used
// as an index.
QList<Employee> seedPeople(const QSqlDatabase& db, const QDateTime& now) {
    QList<Employee> people;
    for (const SeedPerson& person : kPeople) {
        Employee employee = employeeFrom(person);
        // For temporary workers the card id holds the phone digits, so the same text is passed as
        // both; others get a null phone.
        const QString phone = employee.isTempWorker ? employee.cardId : QString();
        const QString agency = person.agencyCode ? QString::fromUtf8(person.agencyCode) : QString();
        employee.id = insertEmployee(db, employee, phone, agency, now.addDays(-90));
        // A temporary worker who is clocked in gets the open shift alone. Kevin therefore has no
        // history, while Sofia, clocked out, has past shifts and no open one.
        if (!employee.isTempWorker || person.presence == Presence::ClockedOut) {
            seedPastShifts(
                db, employee.id, person, now,
                employee.payMethod.compare(QStringLiteral("salary"), Qt::CaseInsensitive) == 0);
        }
        if (person.presence == Presence::ClockedIn) {
            seedOpenShift(db, employee.id, person, now);
        }
        people.append(employee);
    }
    // Needs the finished list, since the rows must carry the id the insert returned.
    seedOddRows(db, people[Maria].id, now);
    return people;
}

// Day fields are offsets from today, negative for the past, except createdDaysAgo, which counts
// backwards. Null texts and -1 stand for a value that is absent.
struct SeedRequest {
    Person person;
    int startInDays;
    int startHour;
    int endInDays;
    int endHour;
    int type;
    const char* reason;  // the unpaid-leave reason; the type's text otherwise
    const char* comment;
    int status;
    int priority;
    int supervisor;  // index into kSupervisors, -1 for none
    const char* feedBack;
    const char* rejectionReason;
    int totalDays;  // -1: not known
    int createdDaysAgo;
};

// Maria has more than one page (of 10) in every status the kiosk knows.
const SeedRequest kRequests[] = {
    {Maria, 14, 7, 18, 17, 1, nullptr, "Family trip", 1, 1, 0, nullptr, nullptr, 5, 3},
    {Maria, -10, 7, -9, 17, 2, nullptr, "Flu", 3, 2, 1, "Get well soon", nullptr, 2, 11},
    {Maria, 45, 7, 52, 17, 1, nullptr, "", 1, 2, 0, nullptr, nullptr, -1, 2},
    {Maria, 7, 9, 7, 13, 3, "Jury Duty", "Summons attached at the office", 2, 3, 2, nullptr,
     nullptr, 1, 6},
    {Maria, -30, 7, -28, 17, 1, nullptr, "", 3, 1, 0, "Approved", nullptr, 3, 40},
    {Maria, 21, 7, 22, 17, 3, "Other", "Moving to a new apartment", 4, 1, 1,
     "Please pick another week", "Short-staffed that week", 2, 5},
    {Maria, 60, 7, 64, 17, 1, nullptr, "Visiting family", 5, 2, 2, "Please confirm the return date",
     nullptr, -1, 4},
    {Maria, 10, 7, 10, 17, 2, nullptr, "Dentist", 6, 1, 0, nullptr, nullptr, 1, 8},
    {Maria, -2, 7, 1, 17, 1, nullptr, "Long weekend", 7, 1, 0, nullptr, nullptr, 4, 20},
    {Maria, 90, 7, 92, 17, 0, "Union training", "", 0, 2, 3, nullptr, nullptr, -1, 1},
    {Maria, 3, 7, 3, 17, 3, "Bereavement Leave", "", 1, 3, -1, nullptr, nullptr, -1, 1},
    {Maria, -60, 7, -56, 17, 1, nullptr, "Spring holiday", 3, 1, 1, "Enjoy", nullptr, 5, 75},
    {Daniel, 5, 7, 6, 17, 1, nullptr, "Fishing trip", 1, 1, 1, nullptr, nullptr, 2, 2},
    {Daniel, -14, 7, -14, 17, 2, nullptr, "Back pain", 3, 2, 1, nullptr, nullptr, 1, 15},
    {Priya, 20, 8, 24, 16, 1, nullptr, "Conference", 3, 2, 3, "Approved", nullptr, 5, 10},
    {Kevin, 2, 7, 2, 17, 2, nullptr, "Doctor's appointment", 1, 2, 0, nullptr, nullptr, 1, 1},
};

// Priya's one request above and 24 more: three pages of 10, 10 and 5, cycling through the
// statuses, leave types, priorities and supervisors (none included).
QList<SeedRequest> priyasHistory() {
    static const char* const reasons[] = {"Family Responsibility Leave", "Parental Leave", "Other"};
    QList<SeedRequest> history;
    for (int i = 0; i < 24; ++i) {
        // Requests start two weeks apart, from 200 days ago to 122 days ahead, and last one to
        // four days, so they don't overlap one another.
        const int start = -200 + i * 14;
        const int type = i % 3 + 1;
        // The remainders keep fields in range: status 0 to 7, priority 1 to 3, supervisor -1 to 3,
        // which must stay within kSupervisors. For i = 7 the request starts 102 days ago and ends
        // 99 days ago, with type 2, status 7, supervisor 1 and 4 days in total. It was created 230
        // - 63 = 167 days ago, before its start; this holds for every i.
        history.append({Priya, start, 8, start + i % 4, 16, type,
                        type == 3 ? reasons[i % 3] : nullptr, i % 2 ? "Planned well ahead" : "",
                        i % 8, i % 3 + 1, i % 5 - 1, nullptr, nullptr, i % 4 + 1, 230 - i * 9});
    }
    return history;
}

// Expands each SeedRequest into a full record. The employee's and supervisor's names are copied
// into it as text beside their ids.
void seedTimeOff(const QSqlDatabase& db, const QList<Employee>& people, const QDateTime& now) {
    QList<SeedRequest> requests(std::begin(kRequests), std::end(kRequests));
    requests.append(priyasHistory());
    for (const SeedRequest& request : requests) {
        const Employee& employee = people[request.person];
        TimeOffRecord record;
        record.userId = employee.userId;
        record.fullName = employee.fullName();
        record.aliasName = employee.aliasName;
        record.avatar = employee.avatar;
        record.comment = QString::fromUtf8(request.comment);
        record.startDate = at(dayFrom(now, request.startInDays), request.startHour, 0);
        record.endDate = at(dayFrom(now, request.endInDays), request.endHour, 0);
        record.type = request.type;
        // Without a reason of its own, a request takes the standard text of its leave type.
        record.reason =
            request.reason ? QString::fromUtf8(request.reason) : leaveTypeText(request.type);
        record.status = request.status;
        record.priority = request.priority;
        // An index of -1 leaves both supervisor fields unset and must not reach the array.
        if (request.supervisor >= 0) {
            const SeedSupervisor& supervisor = kSupervisors[request.supervisor];
            record.supervisorId = QString::fromUtf8(supervisor.id);
            record.supervisorName = QString::fromUtf8(supervisor.name);
        }
        if (request.feedBack) {
            record.feedBack = QString::fromUtf8(request.feedBack);
        }
        if (request.rejectionReason) {
            record.rejectionReason = QString::fromUtf8(request.rejectionReason);
        }
        record.createdBy = employee.userId;
        record.createdByName = employee.fullName();
        record.createdDate = at(dayFrom(now, -request.createdDaysAgo), 10, 15);
        record.requestedDate = record.createdDate;
        // Has to follow the supervisor step, because approvedBy copies the name set there. Each
        // status 3 request in the seed data has a supervisor and was created at least 10 days ago,
        // so the approval a day later is also in the past.
        if (request.status == 3) {
            record.approvedDate = record.createdDate.addDays(1);
            record.approvedBy = record.supervisorName;
        }
        // A total of -1 leaves the field unset, so an unknown length is not stored as a number.
        if (request.totalDays >= 0) {
            record.totalDays = request.totalDays;
        }
        insertTimeOffRecord(db, record);
    }
}

}  // namespace

// Expects empty tables, as the inserts don't look for existing rows. seedTimeOff must come after
// seedPeople, whose list it indexes.
void seedDatabase(const QSqlDatabase& db, const QDateTime& now) {
    seedAgencies(db);
    seedSupervisors(db);
    const QList<Employee> people = seedPeople(db, now);
    seedTimeOff(db, people, now);
}
