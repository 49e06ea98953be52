// The application object's state that several windows share.
#pragma once

// Tells the application to end: the message loop ends as soon as it runs
// (or at once when it is running).
void ApplicationTerminate();
bool ApplicationTerminated();
// Forgets an earlier request (tests start the program more than once).
void ApplicationResetTerminate();

// How long a control's hint stays up, in milliseconds (the application's
// hint hide pause); 0 leaves Qt's own rule. A control that sets a duration
// of its own keeps it.
void SetHintHidePause(int ms);
int HintHidePause();
