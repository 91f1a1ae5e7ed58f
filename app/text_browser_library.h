#pragma once
// What a text browser library exports and what the program hands it. Every export is looked up
// by name and is optional:
//   void Browse(int argument)                                  each time the browser runs
//   void RegistrerCreateEnhMetafileCallback(CreateEnhMetafileCallbackFn)  after each run
//   void RegistrerReleaseCallbacks(const TextBrowserRelease*)  after each run
//   void SetEdit(int value)                                    when the kernel sets the edit mode
//   void WriteProfile()                                        at program exit
// and, as every library the program loads, its version (OSTREL_EXPORT_FILE_VERSION).
//
// The call-back turns rich text into a picture: `buffer`/`count` carry rich text in the rich-text
// document's own form (HTML), `text` plain text. Given `text`, the user edits the document in a
// modal editor first (null when cancelled), and `text` comes back as the edited plain text; with
// `buffer` and `count` also given, they come back holding the edited document. The picture and
// any buffer the program gives are the library's, and it frees them through TextBrowserRelease.

#include <string>

// A recorded vector picture; its frame is in hundredths of a millimetre.
struct TextBrowserPicture;

extern "C" {
using CreateEnhMetafileCallbackFn = TextBrowserPicture* (*)(unsigned char** buffer, unsigned* count,
                                                            std::wstring* text);
struct TextBrowserRelease {
    void (*freeBuffer)(unsigned char* buffer);
    void (*deletePicture)(TextBrowserPicture* picture);
};
using BrowseFn = void (*)(int argument);
using RegisterMetafileCallbackFn = void (*)(CreateEnhMetafileCallbackFn callback);
using RegisterReleaseCallbacksFn = void (*)(const TextBrowserRelease* release);
using SetEditFn = void (*)(int value);
using WriteProfileFn = void (*)();
}

inline constexpr char kBrowseExport[] = "Browse";
inline constexpr char kRegisterMetafileCallbackExport[] = "RegistrerCreateEnhMetafileCallback";
inline constexpr char kRegisterReleaseCallbacksExport[] = "RegistrerReleaseCallbacks";
inline constexpr char kSetEditExport[] = "SetEdit";
inline constexpr char kWriteProfileExport[] = "WriteProfile";
