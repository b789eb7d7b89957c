// The library's entry point: the factories of its two components.
#include <cppuhelper/implementationentry.hxx>

#include "libreoffice/addin_component.h"

namespace {

// The entry table needs functions that return an OUString, so these build the implementation names
// from the header's constants.
rtl::OUString addInImplementationName() { return asciiString(kAddInImplementationName); }
rtl::OUString bindingImplementationName() { return asciiString(kBindingImplementationName); }

// Each row pairs a component's creating function with its implementation and service names. The
// all-null row marks the table's end for the factory helper.
const cppu::ImplementationEntry kEntries[] = {
    {createAddIn, addInImplementationName, addInServiceNames, cppu::createSingleComponentFactory, nullptr, 0},
    {createBinding, bindingImplementationName, bindingServiceNames, cppu::createSingleComponentFactory, nullptr, 0},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};

}  // namespace

extern "C" SAL_DLLPUBLIC_EXPORT void* SAL_CALL component_getFactory(const char* implementationName,
                                                                    void* serviceManager, void* registryKey) {
    // The helper compares implementationName with each row's name and gives a factory only for a
    // row that matches.
    return cppu::component_getFactoryHelper(implementationName, serviceManager, registryKey, kEntries);
}
