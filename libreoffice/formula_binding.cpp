/*
 * Copies a formula character by character into a new string. Quoted runs are copied unchanged.
 * Each name followed, after any spaces, by "(" is looked up in the function table. When it is one
 * of ours, it is written as `prefix` plus the table's spelling of the name. Every other character
 * and name is copied as it stands, spaces included, so only call names change. For example,
 * "_XLL.PSAT (A7,$B$2)" becomes prefix + "Psat (A7,$B$2)".
 */
#include "libreoffice/formula_binding.h"

#include <string>

#include "libreoffice/function_rows.h"

namespace {

bool isNameCharacter(char16_t c) {
    // A token is a maximal run of these characters. "." and "$" are included so that "_xll.Psat",
    // "Sheet1.A1" and "$B$2" each stay one token. Any non-ASCII character is included too;
    // tableNameOf then rejects the whole token.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'.' || c == u'$' || c > 0x7F;
}

// The function's name as the table spells it, or empty when `name` (any
// case, with or without "_xll.") names none of ours.
std::string tableNameOf(const std::u16string& name) {
    std::u16string bare = name;
    static const std::u16string kExcelPrefix = u"_xll.";
    // The strict ">" keeps a bare "_xll." as it is, so the lookup never sees an empty name.
    if (bare.size() > kExcelPrefix.size()) {
        bool prefixed = true;
        for (size_t i = 0; i < kExcelPrefix.size(); ++i) {
            char16_t c = bare[i];
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
            prefixed = prefixed && c == kExcelPrefix[i];
        }
        if (prefixed) bare.erase(0, kExcelPrefix.size());
    }
    std::string ascii;
    for (char16_t c : bare) {
        // No table name has non-ASCII characters, so such a name is none of ours.
        if (c > 0x7F) return {};
        ascii += static_cast<char>(c);
    }
    const FunctionTableEntry* row = findFunctionRowIgnoringCase(ascii.c_str());
    return row ? row->text : std::string();
}

}  // namespace

std::u16string bindQuorvexCalls(const std::u16string& formula, const std::u16string& prefix, bool& changed) {
    changed = false;
    std::u16string out;
    size_t i = 0;
    while (i < formula.size()) {
        char16_t c = formula[i];
        if (c == u'"' || c == u'\'') {
            // A quoted run; a doubled quote inside it stands for itself.
            size_t end = i + 1;
            while (end < formula.size()) {
                if (formula[end] == c) {
                    // A doubled quote, as in 'It''s', stays inside the run.
                    if (end + 1 < formula.size() && formula[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // With no closing quote, end equals the formula's size and the rest of the formula is
            // copied as it is.
            end = end < formula.size() ? end + 1 : end;
            out.append(formula, i, end - i);
            i = end;
            continue;
        }
        if (!isNameCharacter(c)) {
            out += c;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < formula.size() && isNameCharacter(formula[end])) ++end;
        const std::u16string name = formula.substr(i, end - i);
        size_t next = end;
        while (next < formula.size() && formula[next] == u' ') ++next;
        // A name with no "(" after it is not a call, for example a named range called Psat, and is
        // left unchanged.
        const std::string tableName = next < formula.size() && formula[next] == u'(' ? tableNameOf(name) : "";
        if (tableName.empty()) {
            out += name;
        } else {
            out += prefix;
            out.append(tableName.begin(), tableName.end());
            changed = true;
        }
        i = end;
    }
    return out;
}
