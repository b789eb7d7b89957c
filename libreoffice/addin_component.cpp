// The Calc add-in: the nineteen worksheet functions as methods of a UNO
// component (service com.sun.star.sheet.AddIn), with the names, argument
// names, help texts and category that Calc's function wizard shows, all
// read from the add-in's function table.
#include "libreoffice/addin_component.h"

#include <cmath>
#include <limits>

#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/lang/XServiceName.hpp>
#include <com/sun/star/sheet/XAddIn.hpp>
#include <com/sun/star/sheet/XCompatibilityNames.hpp>
#include <cppuhelper/implbase5.hxx>
#include <cppuhelper/supportsservice.hxx>
#include <org/quorvex/calc/XQuorvexFunctions.hpp>

#include "addin/function_table.h"
#include "libreoffice/function_rows.h"
#include "worksheet/fp_state.h"
#include "worksheet/values.h"

using namespace css;

namespace {

// Calc reads a NaN's low payload bits as one of its own error codes; a
// NaN with none shows as #NUM!, as an infinity does.
double resultForCalc(double value) {
    return std::isnan(value) ? std::numeric_limits<double>::quiet_NaN() : value;
}

double calcValue(double (*value)(double, int32_t), double a, sal_Int32 units) {
    FloatingPointScope definedState(a);
    return resultForCalc(value(a, units));
}

double calcValue(double (*value)(double, double, int32_t), double a, double b, sal_Int32 units) {
    FloatingPointScope definedState(a, b);
    return resultForCalc(value(a, b, units));
}

// The function's row in the table, or null for a name that is none of ours.
const FunctionTableEntry* functionRow(const rtl::OUString& name) {
    return findFunctionRow(rtl::OUStringToOString(name, RTL_TEXTENCODING_ASCII_US).getStr());
}

const FunctionTableEntry* argumentRow(const rtl::OUString& name, sal_Int32 argument) {
    const FunctionTableEntry* row = functionRow(name);
    return row && argument >= 0 ? findArgumentRow(row, static_cast<int>(argument)) : nullptr;
}

class QuorvexFunctions
    : public cppu::WeakImplHelper5<org::quorvex::calc::XQuorvexFunctions, sheet::XAddIn, sheet::XCompatibilityNames,
                                   lang::XServiceName, lang::XServiceInfo> {
public:
#include "addin_methods.inc"

    // XAddIn. The programmatic names are the method names, which are the
    // names of the table; Calc shows them as they are (upper-cased).
    rtl::OUString SAL_CALL getProgrammaticFuntionName(const rtl::OUString& displayName) override {
        const FunctionTableEntry* row = findFunctionRowIgnoringCase(
            rtl::OUStringToOString(displayName, RTL_TEXTENCODING_ASCII_US).getStr());
        return row ? asciiString(row->text) : rtl::OUString();
    }
    rtl::OUString SAL_CALL getDisplayFunctionName(const rtl::OUString& name) override {
        const FunctionTableEntry* row = functionRow(name);
        return row ? asciiString(row->text) : rtl::OUString();
    }
    rtl::OUString SAL_CALL getFunctionDescription(const rtl::OUString& name) override {
        const FunctionTableEntry* row = functionRow(name);
        return row ? asciiString(row->help) : rtl::OUString();
    }
    rtl::OUString SAL_CALL getDisplayArgumentName(const rtl::OUString& name, sal_Int32 argument) override {
        const FunctionTableEntry* row = argumentRow(name, argument);
        return row ? asciiString(row->text) : rtl::OUString();
    }
    rtl::OUString SAL_CALL getArgumentDescription(const rtl::OUString& name, sal_Int32 argument) override {
        const FunctionTableEntry* row = argumentRow(name, argument);
        return row ? asciiString(row->help) : rtl::OUString();
    }
    rtl::OUString SAL_CALL getProgrammaticCategoryName(const rtl::OUString&) override {
        return asciiString(reinterpret_cast<const char*>(g_addinName + 1));
    }
    rtl::OUString SAL_CALL getDisplayCategoryName(const rtl::OUString& name) override {
        return getProgrammaticCategoryName(name);
    }

    // XLocalizable: the texts are English whatever the office's language.
    void SAL_CALL setLocale(const lang::Locale& locale) override { locale_ = locale; }
    lang::Locale SAL_CALL getLocale() override { return locale_; }

    // XCompatibilityNames: the names Excel knows the functions by, which
    // Calc writes into .xls and .xlsx files in place of its own names.
    uno::Sequence<sheet::LocalizedName> SAL_CALL getCompatibilityNames(const rtl::OUString& name) override {
        const FunctionTableEntry* row = functionRow(name);
        if (!row) return {};
        uno::Sequence<sheet::LocalizedName> names(1);
        names.getArray()[0] = sheet::LocalizedName(lang::Locale("en", "US", ""), asciiString(row->text));
        return names;
    }

    // XServiceName: Calc's name of each function is this name, a dot and
    // the method name.
    rtl::OUString SAL_CALL getServiceName() override { return asciiString(kAddInServiceName); }

    // XServiceInfo
    rtl::OUString SAL_CALL getImplementationName() override { return asciiString(kAddInImplementationName); }
    sal_Bool SAL_CALL supportsService(const rtl::OUString& service) override {
        return cppu::supportsService(this, service);
    }
    uno::Sequence<rtl::OUString> SAL_CALL getSupportedServiceNames() override { return addInServiceNames(); }

private:
    lang::Locale locale_;
};

}  // namespace

uno::Sequence<rtl::OUString> nameSequence(const char* first, const char* second) {
    uno::Sequence<rtl::OUString> names(2);
    names.getArray()[0] = asciiString(first);
    names.getArray()[1] = asciiString(second);
    return names;
}

uno::Sequence<rtl::OUString> addInServiceNames() {
    return nameSequence(kAddInServiceName, "com.sun.star.sheet.AddIn");
}

uno::Reference<uno::XInterface> SAL_CALL createAddIn(const uno::Reference<uno::XComponentContext>&) {
    return static_cast<cppu::OWeakObject*>(new QuorvexFunctions);
}
