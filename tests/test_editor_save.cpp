#include <QtTest>
class EditorSaveTest : public QObject { Q_OBJECT };
QTEST_MAIN(EditorSaveTest)
#include "test_editor_save.moc"
