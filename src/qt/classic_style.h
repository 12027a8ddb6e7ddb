#pragma once

class QStyle;

namespace qt {

/// The classic desktop look the layout was made for: Qt's "Windows" style, made once and owned
/// by the application object, shared by the application and every button. Null if Qt lacks it.
QStyle* classicStyle();

} // namespace qt
