/*
 * Ties route names to factories, so a screen is constructed only when its factory is called.
 */
#include "app/routes.h"

#include "context/kiosk_context.h"
#include "screens/clock_in_out_screen.h"
#include "screens/home_page.h"
#include "screens/register_screen.h"
#include "screens/temp_emp_clockout.h"

namespace {

template <typename ScreenType>
ScreenFactory build(KioskContext& context) {
    // Captures the context by reference: the table must not outlive it, which holds while the
    // context's own navigator keeps the table.
    return [&context] {
        return std::make_unique<ScreenType>(context);
    };
}

}  // namespace

RouteTable kioskRoutes(KioskContext& context) {
    return {
        {QStringLiteral("/"), build<HomePage>(context)},
        {QStringLiteral("/clockInOutScreen"), build<ClockInOutScreen>(context)},
        {QStringLiteral("/registerScreen"), build<RegisterScreen>(context)},
        {QStringLiteral("/tempEmpClockOut"), build<TempEmpClockOutScreen>(context)},
    };
}
