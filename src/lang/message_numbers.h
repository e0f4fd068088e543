#pragma once

namespace quillon {

// Numbers of the messages in section "Message" of a language file, so that
// callers of GetMessage name what they ask for.
namespace msg {

inline constexpr int kStudioName = 0;       // "青禾软件"
inline constexpr int kVersionWord = 1;      // "版本 ", About box version line
inline constexpr int kAuthorCredit = 2;     // About box description
inline constexpr int kStudioLine = 3;       // About box description
inline constexpr int kDeletePreview = 8;    // preview of the delete mode
inline constexpr int kQuitQuestion = 9;     // exit question
inline constexpr int kFirstOperation = 10;  // operation list entry 0
inline constexpr int kLastOperation = 21;   // operation list entry 11
inline constexpr int kOperationCount = kLastOperation - kFirstOperation + 1;
inline constexpr int kCannotRenameHere = 23;   // CD-ROM or system folder refusal
inline constexpr int kRenameConfirm = 24;      // rename run confirmation
inline constexpr int kFormatRenameError = 25;  // format run failure, first part
inline constexpr int kGoOnWithNext = 26;       // format run failure, question
inline constexpr int kAboutWord = 27;          // About box title, before the program name
inline constexpr int kNoSystemInfo = 28;       // no system-information program
inline constexpr int kHelpHeading = 29;        // help text, 29 to 34
inline constexpr int kHelpIntro = 30;
inline constexpr int kHelpStep1 = 31;
inline constexpr int kHelpStep2 = 32;
inline constexpr int kHelpStep3 = 33;
inline constexpr int kHelpStep4 = 34;
inline constexpr int kFolderExists = 101;     // folder browser: the new folder exists
inline constexpr int kNewFolderPrompt = 115;  // folder browser: input prompt
inline constexpr int kNewFolderTitle = 116;   // folder browser: input box title

// Questions and titles with entries of their own (the older entries 1, 2, 3
// and 32 hold About box and help lines, not these texts).
inline constexpr int kOutputFolderQuestionTail = 120;  // after the work folder's path
inline constexpr int kOutputFolderQuestionHead = 121;  // before the work folder's path
inline constexpr int kOutputFolderBrowseTitle = 122;   // folder browser title, CD-ROM runs
inline constexpr int kRenameFailedGoOn = 123;          // rename run: a file failed, go on?
inline constexpr int kChooseFolderTitle = 124;         // folder browser default title
inline constexpr int kFolderNameRefused = 125;         // folder browser: a name that cannot be made
inline constexpr int kUnreadableProfiles = 126;        // start-up: files that cannot be read
inline constexpr int kFilesPlacedInOutputFolder = 160;  // after a run from a read-only medium:
                                                        // %1 files, %2 the folder; open it?

// The preview list: its note column and summary line.
inline constexpr int kPreviewNumbered = 190;       // the name is taken: numbered
inline constexpr int kPreviewUnchanged = 191;      // the name stays
inline constexpr int kPreviewFailing = 192;        // the rename will fail, before the reason
inline constexpr int kPreviewSummary = 193;        // %1 files ... %5 failing
inline constexpr int kPreviewComputing = 194;      // shown while the list is computed
inline constexpr int kPreviewNoPinyinTable = 195;  // left alone: the pinyin table is missing
inline constexpr int kPreviewNoSpace = 196;        // left alone: no space in the name
inline constexpr int kPreviewNoPageTitle = 197;    // left alone: the page has no title
inline constexpr int kPreviewNoFolderName = 198;   // left alone: the folder has no name
inline constexpr int kPreviewWalkFailed = 199;     // the subfolders cannot be read

// Restoring the names of a run from its journal.
inline constexpr int kRestoreQuestionHead = 140;    // what will be restored, first line
inline constexpr int kRestoreFolderLabel = 141;     // before the run's folder
inline constexpr int kRestoreCountLabel = 142;      // before the number of files
inline constexpr int kRestoreTimeLabel = 143;       // before the run's time
inline constexpr int kRestoreGoOn = 144;            // the question itself
inline constexpr int kRestoredCount = 145;          // before the number restored
inline constexpr int kLeftAloneCount = 146;         // before the number left alone
inline constexpr int kUnfinishedRunHead = 147;      // start-up: a run that did not end
inline constexpr int kUnfinishedRunQuestion = 148;  // restore (Yes) or keep the names (No)
inline constexpr int kInFlightNote = 149;           // the file in flight may be missing
inline constexpr int kRestoreMissing = 150;         // reasons a file was left alone
inline constexpr int kRestoreReplaced = 151;
inline constexpr int kRestoreOldNameTaken = 152;
inline constexpr int kRestoreOriginalChanged = 153;
inline constexpr int kRestoreFailed = 154;            // before the system's reason
inline constexpr int kJournalCannotOpen = 155;        // the run does not start
inline constexpr int kJournalStoppedRecording = 158;  // the run stopped half way
inline constexpr int kNothingToRestore = 156;
inline constexpr int kCannotRestore = 157;  // before the reason

}  // namespace msg
}  // namespace quillon
