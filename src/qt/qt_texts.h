#pragma once

class QWidget;

namespace qt {

// Qt's own texts (the error box's button, the scroll bars' menu, what a screen reader is told a
// button does) are Czech like every text of the window, whatever the desktop's language; without
// the translations installed they stay English. Reading them costs start-up time and memory that
// a run which never shows one does not need, so they are loaded the first time one can appear.

/// Loads them now, once per application object; call it before Qt shows one of its own texts.
void loadQtTexts();
/// Loads them before `scrollBar` opens its context menu.
void loadQtTextsBeforeMenuOf(QWidget& scrollBar);
/// Loads them as soon as a screen reader listens, which may be already.
void loadQtTextsForScreenReaders();

} // namespace qt
