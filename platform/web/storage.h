#pragma once
// The documents folder of the browser build lives in the browser's IndexedDB (Emscripten's IDBFS
// mounted there before the game starts, its files read in first). Files are written in memory;
// storageChanged() asks for them to be copied to IndexedDB soon, and the page copies them again
// when it is hidden or closed. One copy is one IndexedDB transaction, so a tab closed at any
// moment leaves every store as it was before that copy or as it is after.
namespace velkoro::web {

void storageChanged();

}  // namespace velkoro::web
