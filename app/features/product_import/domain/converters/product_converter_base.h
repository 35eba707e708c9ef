#pragma once

#include "porlu/api/json_fwd.h"
#include "porlu/api/model/product_create_param.h"

#include <QString>
#include <QStringList>

namespace porlu::features::product_import {

// A built-in converter: turns one product entry of a file into a creation record.
class ProductConverterBase
{
public:
    virtual ~ProductConverterBase() = default;

    // The registry key, named by a template's "// converter:" line.
    virtual QString id() const = 0;
    virtual QString name() const = 0;

    // `parameters` are the run's merged parameters with the template's config laid over them; while the run
    // logs they also hold "_enableLogging" (true) and "_productIndex" (from 1), and `log` is the run's log,
    // to which a converter may add lines (otherwise null). Raises on an entry it cannot read.
    virtual api::ProductCreateParam convert(const api::Json &entry, const api::Json &parameters,
                                            QStringList *log) const = 0;
};

} // namespace porlu::features::product_import
