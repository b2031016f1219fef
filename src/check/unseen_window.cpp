/*
 * Hides chosen windows from assistive technology through a Qt accessibility factory.
 * hideFromScreenReaders() marks a window with a property, and the factory answers for marked
 * widgets with an interface that reports no text and no children.
 */
#include "check/unseen_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr const char* kUnseen = "triviada-unseen-window";

// Invisible and empty to assistive technology: no name, no children to walk into.
class UnseenWindow : public QAccessibleWidget {
  public:
    explicit UnseenWindow(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.offscreen = true;
        state.focusable = false;
        return state;
    }
    QString text(QAccessible::Text) const override { return {}; }
    // The three child functions must agree: a count of zero goes with no child and no index.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* unseenFactory(const QString&, QObject* object)
{
    if (object && object->isWidgetType() && object->property(kUnseen).toBool())
        return new UnseenWindow(static_cast<QWidget*>(object));
    // Null declines the object, so Qt goes on to its other factories and ordinary widgets keep
    // their usual interface.
    return nullptr;
}

} // namespace

void hideFromScreenReaders(QWidget* window)
{
    // The static's initialiser runs once, so later windows do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(unseenFactory);
        return true;
    }();
    (void)installed;
    window->setProperty(kUnseen, true);
}
