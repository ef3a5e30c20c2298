/*
 * Turns the bytes of a named resource into a pixmap; bytes that cannot be decoded raise an
 * exception, so LoadPicture then leaves the label's former picture in place.
 */
#include "ui/BitmapResource.h"

#include <QLabel>
#include <stdexcept>
#include <string>

#include "lib/PictureResources.h"

void LoadBitmapFromResource(QPixmap& Bitmap, std::string_view Name) {
  const std::span<const std::uint8_t> Bytes = PictureResource(Name);
  if (!Bitmap.loadFromData(Bytes.data(), static_cast<uint>(Bytes.size()), "PNG"))
    throw std::runtime_error("Bild " + std::string(Name) + " ist kein lesbares PNG-Bild.");
}

void LoadPicture(QLabel* Image, std::string_view Name) {
  QPixmap Picture;
  LoadBitmapFromResource(Picture, Name);
  Image->setPixmap(Picture);
}
