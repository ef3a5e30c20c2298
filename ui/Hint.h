#pragma once

#include <string_view>

class QWidget;

// A hint: the short text (before the first bar) as tool tip; the whole hint as status tip, from
// which the status bar takes the long text.
void SetHint(QWidget* Control, std::u16string_view Hint);
