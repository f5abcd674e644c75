/*
 * Binds the members of a pool template to their JSON keys, in one table that the JSON code shares.
 */
#include "devserver/PoolTemplate.h"

namespace ludo::devserver {

const JsonRecordInfo& PoolTemplate::JsonInfo() {
    using R = PoolTemplate;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::templateId>("templateId"),
        JsonField::Of<&R::limit>("limit"),
        JsonField::Of<&R::playerCount>("playerCount"),
        JsonField::Of<&R::betAmount>("betAmount"),
        JsonField::Of<&R::feeAmount>("feeAmount"),
        JsonField::Of<&R::totalNumberOfWinners>("totalNumberOfWinners"),
        JsonField::Of<&R::everyWinnerWinningPercentage>("everyWinnerWinningPercentage"),
        JsonField::Of<&R::limitValue>("limitValue"),
        JsonField::Of<&R::turnTime>("turnTime"),
    };
    // Built once, on the first call; fields is static too, so info may go on referring to it for
    // the life of the program.
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("PoolTemplate", fields);
    return info;
}

}  // namespace ludo::devserver
