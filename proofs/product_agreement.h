// The proof's formulas against the product's own functions at a few
// states: a proof of the wrong formula would prove nothing about the
// product.
#pragma once

// True when Z, the slope dp/dv, cv (by a central difference of calcSofTV),
// differences of h and s at one temperature and calcPsat agree with the
// enclosures; prints the first disagreement.
bool formulasAgreeWithTheProduct();
