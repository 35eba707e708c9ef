#include <QtTest>
class TestAdminApi : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestAdminApi)
#include "tst_admin_api.moc"
