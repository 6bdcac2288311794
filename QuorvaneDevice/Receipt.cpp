/*
 * Makes receipt holders, either around an existing reference or around a receipt newly created
 * from a name.
 */
#include "Receipt.h"

#include "FrameworkText.h"

namespace QuorvaneDevice {

Receipt::Receipt(QuvTypeRef receipt, bool owned)
    : Type(receipt, owned)
{
}

Receipt::Receipt(const std::string& name)
    : Type(QuvReceiptCreate(frameworkText(name)), true)
{
}

}
