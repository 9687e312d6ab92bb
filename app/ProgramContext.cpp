/*
 * Collects the facts for a request; the clock is stored as a function, so the time is read when it
 * is called, not here.
 */
#include "app/ProgramContext.h"

#include "app/oAppInfo.h"
#include "base/Platform.h"

TRequestContext ProgramRequestContext() {
    TRequestContext context;
    context.now = LocalNow;
    context.userName = CurrentUserName();
    // Without AppInfo both version strings keep their defaults.
    if (AppInfo) {
        context.fileDescription = AppInfo->fileDescription();
        context.fileVersion = AppInfo->fileVersion();
    }
    context.dateTimeFormat = UserDateTimeFormat();
    context.decimalSeparator = UserDecimalSeparator();
    return context;
}
