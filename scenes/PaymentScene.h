#pragma once

namespace ludo {
class Scene;
}

// Builds the payment scene "PaymentScene": the lobby's last picture over the whole screen, a line that
// says where the payment goes on, and the back button, with Payment driving them.
void BuildPaymentScene(ludo::Scene& scene);
