// The machine's default audio input as the recorders' device (Qt
// Multimedia): PCM 16-bit mono at 22050 Hz, or the nearest the device
// takes, captured from the event loop into memory and written as a wave
// file at the save.
#pragma once
#include "lessons/voice/recorder.h"

TVoiceDevice& DefaultCaptureDevice();
