// The screen type codes: which screen, and in it which exercise, a result
// comes from. They are stored with every result in the learner's
// "cw_info.txt" and read by the score rule and the results lists, so their
// values are those of the learners' files.
#pragma once

namespace TypeCode {
// A lesson step opened through its exercise id (a gap-fill text); the
// grammar control file then gives the code of the screen it opens.
constexpr int IntroGapText = 6;
constexpr int IntroGapTextToo = 7;
constexpr int IntroSentences = 13;    // sentence ordering in a lesson
constexpr int IntroChoice = 15;       // multiple choice in a lesson
constexpr int IntroDefinitions = 18;  // definitions in a lesson
constexpr int IntroDialogue = 20;     // the lesson dialogue
constexpr int IntroText = 48;         // the lesson text
constexpr int IntroKeyboard = 60;     // the keyboard exercise in a lesson...
constexpr int Presentation = 60;      // ...and the presentation (reading) from a menu
// The presentation's other modes.
constexpr int PresentationListening = 61;
constexpr int PresentationDragging = 62;
constexpr int PresentationTyping = 63;
constexpr int Dialogue = 70;  // the dialogue, listening
// The dialogue's other modes; its third mode keeps the code it finds.
constexpr int DialogueRecording = 71;
constexpr int DialogueFindingLines = 73;
constexpr int DialogueFillingGaps = 74;
constexpr int Alphabet = 99;  // the alphabet screen of the course language
// The word and sentence engine: a word set's list and its four kinds...
constexpr int WordSet = 200;
constexpr int WordRecognition = 201;  // kind 1: the foreign word chosen
constexpr int WordTranslation = 202;  // kind 2: the translation chosen
constexpr int WordDictation = 203;    // kind 5: the word heard, typed
constexpr int WordTyping = 204;       // kind 6: the translation shown, the word typed
// ...and a sentence set's list, its translations and its ordering.
constexpr int SentenceSet = 205;
constexpr int SentenceTranslation = 206;  // kind 14
constexpr int SentenceOrdering = 207;
constexpr int Crossword = 208;
constexpr int TextbookPage = 209;
constexpr int TableTyping = 210;
constexpr int GapTyping = 211;  // gap-fill text, typed
constexpr int GapChoice = 212;  // gap-fill text, chosen from lists
constexpr int Comprehension = 213;
constexpr int DefinitionsTest = 220;
}  // namespace TypeCode
