#pragma once

class TFormdata;

// Posts month 3 for every employee, then lists, exports and prints the month, printing
//     post: N employees, month 3 in X.XX s
//     report: N rows in X.XX s
//     csv: N rows in X.XX s
//     pdf: N rows, P pages in X.XX s
// False when a result is not the one expected.
bool benchPostingAndReport(TFormdata &dm, int employees);
