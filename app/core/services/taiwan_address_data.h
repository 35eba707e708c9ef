#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace porlu::core {

// Taiwan's 22 cities and counties with their districts and three-digit postcodes, built in. District
// names repeat across cities (東區, 北區, ...) and are unique only within their city. Every list keeps the
// table's order.
class TaiwanAddressService
{
public:
    struct District {
        QString name;
        QString postalCode;
    };
    struct City {
        QString name;
        QList<District> districts;
    };

    static const QList<City> &table();

    static QStringList getCities();
    // Empty for a name outside the table.
    static QStringList getDistricts(const QString &city);
    static std::optional<QString> getPostalCode(const QString &city, const QString &district);
    static QStringList searchCities(const QString &query);
    static QStringList searchDistricts(const QString &city, const QString &query);
    // One map with "city", "district" and "postalCode" per district whose postcode contains the query.
    static QList<QMap<QString, QString>> searchPostalCodes(const QString &query);
};

} // namespace porlu::core
