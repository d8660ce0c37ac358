#pragma once
// A dialog that shows an error text and stays up across scene changes until closed.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class ErrorDialog : public engine::Component {
public:
    engine::Ref<engine::ui::Text> errorText;

    /// First active: becomes a root object that survives scene changes.
    void Start() override;
    void SetText(const std::string& text);
    void AddText(const std::string& text);
    /// Destroys the dialog's object.
    void Close();
};

} // namespace game
