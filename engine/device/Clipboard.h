#pragma once
// Text copy and paste: the system clipboard when a window exists, a private one headless.

#include <string>

namespace engine {

/// Uses SDL's clipboard while SDL's video subsystem runs (window mode) and the system one is
/// allowed; otherwise keeps the text in memory, so that copy then paste still round-trips in
/// headless runs.
class Clipboard {
public:
    explicit Clipboard(bool allowSystemClipboard = true) : _allowSystem(allowSystemClipboard) {}

    void SetText(const std::string& text);
    std::string Text() const;
    /// True when the next call would go to the system clipboard.
    bool UsesSystemClipboard() const;

private:
    bool _allowSystem;
    std::string _memory;
};

} // namespace engine
