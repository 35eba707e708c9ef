#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace porlu::core {

// The address the partner centre was opened at: the first start-up link that is an absolute address whose
// path ends in "/tg/group/admin", replaced by each such link a later start hands over. Other links pass by.
class LaunchAddress : public QObject
{
    Q_OBJECT

public:
    static inline const QString kCentrePath = QStringLiteral("/tg/group/admin");

    // Seeded from the links the program was started with (porlu::config::StartupLinks).
    LaunchAddress();
    explicit LaunchAddress(const QStringList &startupLinks);

    std::optional<QString> current() const { return m_current; }
    // Whether the link is a partner centre address; one that is becomes the current address.
    bool offer(const QString &link);
    static bool isCentreAddress(const QString &link);

Q_SIGNALS:
    void addressChanged(const QString &address);

private:
    std::optional<QString> m_current;
};

} // namespace porlu::core
