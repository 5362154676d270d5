#pragma once

class TDMBase;
class IOperatorInterface;

// Creates the central history period table when the database lacks it and
// tells the operator so. Answers true when the table was created.
bool EnsureHistoryMetadata(TDMBase &db, IOperatorInterface &ui);
