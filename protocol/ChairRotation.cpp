#include "protocol/ChairRotation.h"

#include <algorithm>
#include <cstdint>

#include "app/LocalPlayer.h"

namespace {

RequestResponseModel::TableModel* TableOf(RequestResponseModel::Response& message) {
    return message.responsePacket ? message.responsePacket->tableModel.get() : nullptr;
}

}  // namespace

void ChairRotation::Rotate(RequestResponseModel::Response& message) {
    auto* table = TableOf(message);
    const LocalPlayer me = LocalPlayer::NamedBy(LocalPlayer::Record::Launch);
    // Without the launch record there is nobody to put first.
    if (table == nullptr || table->chairs.size() < 4 || me.Id().empty()) {
        return;
    }
    std::int32_t k = 0;
    for (std::size_t position = 0; position < 4; ++position) {
        const auto& chair = table->chairs[position];
        if (!chair || !chair->playerModel) {
            return;
        }
        // The server's chair number of the local player's chair, not its position in the list.
        if (me.Is(chair->playerModel->playerId)) {
            k = chair->index;
            break;
        }
    }
    if (k < 0 || k > 3) {
        return;
    }
    // In place, as this runs for every message; only the four seats stay.
    auto& chairs = table->chairs;
    std::rotate(chairs.begin(), chairs.begin() + k, chairs.begin() + 4);
    chairs.resize(4);
}

void ChairRotation::Number(RequestResponseModel::Response& state) {
    auto* table = TableOf(state);
    if (table == nullptr) {
        return;
    }
    for (std::size_t position = 0; position < 4 && position < table->chairs.size(); ++position) {
        if (table->chairs[position]) {
            table->chairs[position]->index = static_cast<std::int32_t>(position);
        }
    }
}
