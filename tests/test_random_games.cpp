#include <QtTest>
class GameTest : public QObject { Q_OBJECT private slots: void placeholder() { QVERIFY(true); } };
QTEST_MAIN(GameTest)
#include "test_random_games.moc"
