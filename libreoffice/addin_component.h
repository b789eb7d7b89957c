// The two UNO components of the Calc extension and their names: the
// add-in with the nineteen functions, and the job that binds calls of
// them in workbooks from Excel when a document is loaded.
#pragma once

#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/Sequence.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <rtl/ustring.hxx>

// An OUString of plain ASCII text.
inline rtl::OUString asciiString(const char* text) { return rtl::OUString::createFromAscii(text); }

// A sequence of two names.
css::uno::Sequence<rtl::OUString> nameSequence(const char* first, const char* second);

// Calc's name of a function is the add-in's service name, a dot and the
// function's name: org.quorvex.calc.QuorvexFunctions.Psat.
inline constexpr char kAddInServiceName[] = "org.quorvex.calc.QuorvexFunctions";
inline constexpr char kAddInImplementationName[] = "org.quorvex.calc.QuorvexFunctionsImpl";
inline constexpr char kBindingServiceName[] = "org.quorvex.calc.FormulaBinding";
inline constexpr char kBindingImplementationName[] = "org.quorvex.calc.FormulaBindingImpl";

css::uno::Sequence<rtl::OUString> addInServiceNames();
css::uno::Reference<css::uno::XInterface> SAL_CALL createAddIn(
    const css::uno::Reference<css::uno::XComponentContext>& context);

css::uno::Sequence<rtl::OUString> bindingServiceNames();
css::uno::Reference<css::uno::XInterface> SAL_CALL createBinding(
    const css::uno::Reference<css::uno::XComponentContext>& context);
