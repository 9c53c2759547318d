#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xml.h"

// Numbers in a Tiled file read as its loaders read them: leading white space,
// an optional sign, then digits up to the first other character; text without
// such a prefix reads 0. Only the low byte of each character counts.
std::int64_t TiledInteger(std::string_view utf8);
int TiledInt(std::string_view utf8);
// A decimal number with optional fraction and exponent, as a float; 0 beyond
// a float's range.
float TiledFloat(std::string_view utf8);

// A colour as Tiled writes it, "#RRGGBB" or "#AARRGGBB" (the "#" optional),
// as 0xAARRGGBB (alpha 255 for the first); nothing for any other text.
std::optional<std::uint32_t> TiledColor(std::string_view text);

// The attributes of one element of a map file, typed; an absent element or
// attribute reads as empty text, hence as 0.
class TiledAttributes {
  public:
    explicit TiledAttributes(const platform::XmlElement* element) : element_(element) {}

    bool Has(std::string_view name) const { return element_ && element_->HasAttribute(name); }
    std::string_view Raw(std::string_view name) const {
        return element_ ? element_->Attribute(name) : std::string_view();
    }
    std::u16string Text(std::string_view name) const;
    int Int(std::string_view name) const { return TiledInt(Raw(name)); }
    std::int64_t Integer(std::string_view name) const { return TiledInteger(Raw(name)); }
    float Float(std::string_view name) const { return TiledFloat(Raw(name)); }
    // The value when present, otherwise `fallback`.
    int Int(std::string_view name, int fallback) const { return Has(name) ? Int(name) : fallback; }
    float Float(std::string_view name, float fallback) const {
        return Has(name) ? Float(name) : fallback;
    }

  private:
    const platform::XmlElement* element_;
};
