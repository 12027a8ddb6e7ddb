#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace qt {

namespace {

QAccessibleInterface* announcerAccessible(const QString&, QObject* object) {
    if (auto* announcer = qobject_cast<Announcer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget* parent)
    : QWidget(parent) {
    // Installing the factory again with another announcer changes nothing.
    QAccessible::installFactory(announcerAccessible);
    hide();
}

void Announcer::announce(const QString& text) {
    // Orca reads a notification out when it is shown, but not a changed name or description of
    // the focused button: Qt sends those changes without the new text. So the text goes into
    // the name first, and the showing follows on its own, without a widget on screen.
    setAccessibleName(text);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace qt
