// The application object's state that several windows share.
#pragma once

// Tells the application to end: the message loop ends as soon as it runs
// (or at once when it is running).
void ApplicationTerminate();
bool ApplicationTerminated();
// Forgets an earlier request (tests start the program more than once).
void ApplicationResetTerminate();
