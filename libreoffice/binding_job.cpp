// The job that runs when a document has been loaded (the OnLoadFinished
// event of the office's job configuration, Jobs.xcu): in a spreadsheet, every
// formula that calls one of the nineteen functions by a name Calc does not
// bind to the add-in (the plain name of our demonstration workbook, or
// Excel's "_xll." form) is entered again with the add-in's Calc name, and
// the document is recalculated, so that a workbook from Excel computes
// with the add-in instead of showing #NAME?.
#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCalculatable.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/task/XJob.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <cppuhelper/implbase2.hxx>
#include <cppuhelper/supportsservice.hxx>

#include "libreoffice/addin_component.h"
#include "libreoffice/formula_binding.h"

using namespace css;

namespace {

// The SDK's sal_Unicode is a 16-bit unsigned integer, not char16_t.
std::u16string toU16(const rtl::OUString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.getStr()), static_cast<size_t>(s.getLength()));
}

rtl::OUString toOUString(const std::u16string& s) {
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(s.data()), static_cast<sal_Int32>(s.size()));
}

// Whether the formula already calls the add-in by its Calc name (Calc
// writes that name into the files it saves, in capitals into .xlsx).
bool callsAddIn(const rtl::OUString& formula) {
    const rtl::OUString name = asciiString(kAddInServiceName) + ".";
    return formula.toAsciiUpperCase().indexOf(name.toAsciiUpperCase()) >= 0;
}

// Binds the formulas of one sheet. Counts the cells entered again in
// `bound`, and those that called the add-in already in `calling`.
void bindSheet(const uno::Reference<sheet::XCellRangesQuery>& sheet, const std::u16string& prefix, int& bound,
               int& calling) {
    uno::Reference<sheet::XSheetCellRanges> ranges = sheet->queryContentCells(sheet::CellFlags::FORMULA);
    if (!ranges.is()) return;
    uno::Reference<container::XEnumeration> cells = ranges->getCells()->createEnumeration();
    while (cells->hasMoreElements()) {
        uno::Reference<table::XCell> cell(cells->nextElement(), uno::UNO_QUERY);
        if (!cell.is()) continue;
        const rtl::OUString text = cell->getFormula();
        bool changed = false;
        const std::u16string formula = bindQuorvexCalls(toU16(text), prefix, changed);
        if (!changed) {
            if (callsAddIn(text)) ++calling;
            continue;
        }
        try {
            cell->setFormula(toOUString(formula));
            ++bound;
        } catch (const uno::RuntimeException&) {
            // A cell of an array formula cannot be entered on its own: it
            // keeps the formula it was loaded with.
        }
    }
}

void bindDocument(const uno::Reference<frame::XModel>& model) {
    uno::Reference<sheet::XSpreadsheetDocument> document(model, uno::UNO_QUERY);
    if (!document.is()) return;
    const std::u16string prefix = toU16(asciiString(kAddInServiceName)) + u".";
    uno::Reference<container::XIndexAccess> sheets(document->getSheets(), uno::UNO_QUERY);
    if (!sheets.is()) return;
    uno::Reference<util::XModifiable> modifiable(model, uno::UNO_QUERY);
    const bool wasModified = modifiable.is() && modifiable->isModified();
    int bound = 0;
    int calling = 0;
    model->lockControllers();
    try {
        for (sal_Int32 i = 0; i < sheets->getCount(); ++i) {
            uno::Reference<sheet::XCellRangesQuery> sheet(sheets->getByIndex(i), uno::UNO_QUERY);
            if (sheet.is()) bindSheet(sheet, prefix, bound, calling);
        }
    } catch (...) {
        model->unlockControllers();
        throw;
    }
    model->unlockControllers();
    if (bound == 0 && calling == 0) return;
    // Every formula computes afresh: Calc would otherwise show an .xlsx
    // file's stored results, rounded to 15 digits when Calc wrote the
    // file, and keep them for the cells that depend on the bound ones.
    uno::Reference<sheet::XCalculatable> calculatable(model, uno::UNO_QUERY);
    if (calculatable.is()) calculatable->calculateAll();
    // The document holds what the file holds, only bound: opening it does
    // not make it a modified document.
    if (modifiable.is() && !wasModified) modifiable->setModified(false);
}

uno::Reference<frame::XModel> modelOfArguments(const uno::Sequence<beans::NamedValue>& arguments) {
    uno::Reference<frame::XModel> model;
    for (const beans::NamedValue& argument : arguments) {
        if (argument.Name != "Environment") continue;
        uno::Sequence<beans::NamedValue> environment;
        argument.Value >>= environment;
        for (const beans::NamedValue& value : environment)
            if (value.Name == "Model") value.Value >>= model;
    }
    return model;
}

class FormulaBinding : public cppu::WeakImplHelper2<task::XJob, lang::XServiceInfo> {
public:
    uno::Any SAL_CALL execute(const uno::Sequence<beans::NamedValue>& arguments) override {
        // A failure leaves the document as it was loaded; it must not
        // become the office's error while it opens a file.
        try {
            bindDocument(modelOfArguments(arguments));
        } catch (const uno::Exception&) {
        }
        return uno::Any();
    }

    rtl::OUString SAL_CALL getImplementationName() override { return asciiString(kBindingImplementationName); }
    sal_Bool SAL_CALL supportsService(const rtl::OUString& service) override {
        return cppu::supportsService(this, service);
    }
    uno::Sequence<rtl::OUString> SAL_CALL getSupportedServiceNames() override { return bindingServiceNames(); }
};

}  // namespace

uno::Sequence<rtl::OUString> bindingServiceNames() { return nameSequence(kBindingServiceName, "com.sun.star.task.Job"); }

uno::Reference<uno::XInterface> SAL_CALL createBinding(const uno::Reference<uno::XComponentContext>&) {
    return static_cast<cppu::OWeakObject*>(new FormulaBinding);
}
