/*
 * Prints a JSON tree as indented text, two spaces per level. Write calls itself for members and
 * elements and appends to one shared string, while IsFlat picks the arrays that stay on a single
 * line.
 */
#include "PrettyJson.h"

#include <algorithm>
#include <cmath>

namespace
{
bool IsFlat(const FJson& Value)
{
    // An empty array counts as flat and prints as "[]". One nested array or object is enough to
    // spread the whole array over several lines.
    return Value.is_array() && std::none_of(Value.begin(), Value.end(), [](const FJson& Element) {
               return Element.is_structured();
           });
}

void Write(const FJson& Value, int Depth, std::string& Out)
{
    const std::string Inner(static_cast<std::size_t>(Depth + 1) * 2, ' ');
    const std::string Outer(static_cast<std::size_t>(Depth) * 2, ' ');
    // Empty objects fall through to the last branch and print as "{}".
    if (Value.is_object() && !Value.empty())
    {
        Out += "{\n";
        bool bFirst = true;
        for (const auto& [Key, Member] : Value.items())
        {
            Out += bFirst ? "" : ",\n";
            bFirst = false;
            // Dumping the key as a JSON string adds the quotes and escapes.
            Out += Inner + FJson(Key).dump() + ": ";
            Write(Member, Depth + 1, Out);
        }
        Out += "\n" + Outer + "}";
    }
    else if (Value.is_array() && !IsFlat(Value))
    {
        Out += "[\n";
        for (std::size_t K = 0; K < Value.size(); ++K)
        {
            Out += (K ? ",\n" : "") + Inner;
            Write(Value[K], Depth + 1, Out);
        }
        Out += "\n" + Outer + "]";
    }
    else if (Value.is_array())
    {
        Out += "[";
        for (std::size_t K = 0; K < Value.size(); ++K)
        {
            Out += (K ? ", " : "") + Value[K].dump();
        }
        Out += "]";
    }
    else
    {
        Out += Value.dump();
    }
}
}

std::string PrettyJson(const FJson& Value)
{
    std::string Out;
    Write(Value, 0, Out);
    Out += "\n";
    return Out;
}

double RoundTo(double Value, double Per)
{
    // Halves go up, also below zero: with Per 1, 2.5 gives 3 and -2.5 gives -2. Per must not be
    // zero.
    return std::floor(Value * Per + 0.5) / Per;
}
