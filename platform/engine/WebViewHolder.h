#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"

namespace ludo {

class WebView;

// Gives a web view a place in the tree: the lobby's page fills the holder's rectangle.
class WebViewHolder : public Behaviour {
  public:
    std::shared_ptr<WebView> webView;
};

}  // namespace ludo
