#pragma once

#include <QByteArray>
#include <QSize>

#include <optional>

// The size a HEIF file's coded pictures really have, read from the decoder configurations of its
// items ('hvcC' for HEIC, 'av1C' for AVIF, or the sequence header at the start of an AVIF item's
// data) rather than from the 'ispe' boxes that libheif reports:
// an 'ispe' may claim 40 × 30 over a bitstream of 20 000 × 20 000, which libheif 1.15 decodes
// unchecked. The largest of all the configurations; nothing when none can be read.
std::optional<QSize> HeifLargestCodedSize(const QByteArray& file);
