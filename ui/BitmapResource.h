#pragma once

#include <QPixmap>
#include <string_view>

class QLabel;

// Loads the named PNG picture of the program's resources into Bitmap; throws
// std::runtime_error when the program carries no picture of that name.
void LoadBitmapFromResource(QPixmap& Bitmap, std::string_view Name);

// The named picture shown by Image.
void LoadPicture(QLabel* Image, std::string_view Name);
