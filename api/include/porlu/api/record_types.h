#pragma once

// What a generated record's header needs: the types its fields and decoders name. The decoders'
// machinery (record_codec.h) and the JSON library stay in the sources that decode, so a page that only
// holds records does not parse them.
#include "porlu/api/json_fwd.h"
#include "porlu/api/wire_json.h"
#include "porlu/api/wire_values.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
