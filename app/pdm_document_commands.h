#pragma once
// The document commands that tie a drawing to the PDM product: save into the repository (1765),
// save as (1093), save (1657) and the material from the PDM catalogue (9131). Each answers 1
// when handled; refusals and cancellations end silently.

class CVek32Doc;

int SaveIntoRepository(CVek32Doc* document);
int SaveAsWithPdm(CVek32Doc* document);
int SaveWithPdm(CVek32Doc* document);
int TakeMaterialFromCatalogue(CVek32Doc* document);

// Enabling of 1765 and 1657, and of 9131.
bool CanSaveIntoRepository(const CVek32Doc* document);
bool CanTakeMaterial(const CVek32Doc* document);
