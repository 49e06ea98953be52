// Loading all course data at start-up, in a fixed order.
#pragma once

// Runs the loaders of the main window's creation handler in order. A loader
// that fails stops the sequence (the caller reports the error).
void RunStartUpSequence();

// Rewrites the signed-in learner's catalogue ("cw_info.txt").
void SaveLearnerCatalogue();
