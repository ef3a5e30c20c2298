#pragma once
#include <QMimeType>
#include <cstdint>
#include <span>

// The content type that the database's signatures and its text rule find in Head.
QMimeType DataContentType(std::span<const std::uint8_t> Head);
