// SPDX-License-Identifier: MIT

#include "art/art.h"

#include "base/error.h"
#include "text/strings.h"

namespace quillpost {

namespace {

constexpr std::int32_t kMaxWidth = 160;
constexpr std::uint8_t kCharacterData = 1;
constexpr std::uint8_t kIceFlag = 0x01;

}  // namespace

TArt ReadArt(std::string_view bytes, std::int32_t widthWithoutSauce, const std::string& name) {
  TArt art;
  art.Sauce = ReadSauce(bytes);
  if (!art.Sauce && bytes.size() >= kSauceSize &&
      bytes.substr(bytes.size() - kSauceSize, 5) == "SAUCE") {
    Raise("The SAUCE record of " + name + " is of an unknown version (\"" +
          std::string(bytes.substr(bytes.size() - kSauceSize, 7)) + "\").");
  }
  art.Width = widthWithoutSauce;
  if (art.Sauce) {
    const TSauce& sauce = *art.Sauce;
    if (sauce.DataType != kCharacterData || sauce.FileType > 2) {
      Raise("The SAUCE record of " + name + " does not describe a text or ANSI file (data type " +
            DecimalText(sauce.DataType) + ", file type " + DecimalText(sauce.FileType) + ").");
    }
    if (sauce.TInfo1 > kMaxWidth) {
      Raise("The SAUCE record of " + name + " gives a width of " + DecimalText(sauce.TInfo1) +
            " columns; at most 160 are supported.");
    }
    art.Width = sauce.TInfo1 == 0 ? 80 : sauce.TInfo1;
    art.IceColours = (sauce.TFlags & kIceFlag) != 0;
  }
  TPlayer player = StartPlayer(art.Width);
  Play(player, bytes);
  art.Screen = std::move(player.Screen);
  return art;
}

}  // namespace quillpost
