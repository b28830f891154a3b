// The process-wide variables: GLO: (the application's, shared with the host and the other
// modules, plus the module variables of PAVRQ) and KEO: (the system-services library's). One
// instance each for the whole process, shared by every thread and not locked: each signed-in
// user has a worker process of their own, and the host sets them before it runs a procedure.
#pragma once

#include <cstdint>

#include "gxdata/pcto.h"
#include "gxdata/qcl.h"
#include "runtime/date.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace gxdata {
// The text of an SQL statement a procedure builds (a select with its conditions and order).
using StatementText = rt::Text<10040>;
}  // namespace gxdata

namespace GLO {

// Set by the host.
extern rt::Text<20> CIAUSR;    // company of the user
extern rt::Text<2> BODEGA;     // warehouse of the user
extern rt::Text<20> IDSEDE;    // site; part of the internal keys of requisitions and quotations
extern rt::Text<100> EMPRESA;  // company name for report headers
extern rt::Text<30> USUARIO;   // user name for report headers

// Shared working values.
extern rt::Date FECHA;                  // date of a report run
extern rt::Time HORA;                   // time of a report run
extern rt::Text<40> PREFIJOCNS;         // prefix handed to the consecutive service
extern rt::Text<250> STRING;            // parameter of the sibling selectors ("COMPRADOR"...)
extern rt::Text<20> INDICE;             // dimension index being validated or looked up
extern rt::Text<4> UND;                 // unit of the item's article; "UND" for a machine
extern rt::Queue<gxdata::QCL_Row> QCL;  // classification criteria, by ascending SORTPRIO
extern gxdata::QCL_Row QCLROW;          // the row of GLO:QCL a classification form edits
extern size_t QCLPOS;                   // its position in GLO:QCL (from 1; 0 = none)
extern gxdata::StatementText FILTRADO;  // SQL conditions of a generation or report
extern gxdata::StatementText ORDEN;     // SQL order of a generation or report
extern rt::Text<255> RPMTO;             // grouping expression of quotation generation
extern int32_t TREG;                    // progress percentage of long runs, 0..100
extern rt::Text<1> VARIABLEALFA;        // mode letter handed to the range window ("C")

// Module variables of PAVRQ.
extern rt::Text<30> ESTADORQU;   // chosen requisition state word ("Generales"...)
extern rt::Text<16> NRO_D;       // first requisition number of a range
extern rt::Text<16> NRO_H;       // last requisition number of a range
extern uint8_t SALTO;            // new page after each requisition
extern uint8_t IMPRIMEDET;       // print each item's assignments
extern rt::Text<20> TIPASIG;     // form of assignment: "Global" or "Por Item"
extern rt::Text<2> UPG;          // supply group of an assignment
extern rt::Text<3> VIA;          // route of an assignment
extern uint8_t NRO_COTIZ;        // quotations wanted: the most suppliers offered for a group
extern rt::Text<20> IDTERCERO;   // supplier of the supplier queries
extern rt::Date FECHA_HOY;       // request date of the automatic generation
extern gxdata::PCTO_Group PCTO;  // dimension group handed to the stock functions

}  // namespace GLO

namespace KEO {

extern rt::Text<30> USUARIO;     // current user
extern rt::Text<12> APLICACION;  // application code
extern rt::Text<4> GRUPO;        // user's group for screen settings and restrictions
extern rt::Text<25> PROCESO;     // procedure being checked or printed
extern rt::Text<60> CNFOPCION;   // version text of the rights question
extern rt::Text<20> COMPANIA;    // company passed to the mail service

// Rights of the user on the checked procedure.
extern uint8_t A_ADI;      // add
extern uint8_t A_MOD;      // modify
extern uint8_t A_BOR;      // delete
extern uint8_t A_VERONLY;  // view only

// Output settings of a report, filled by the output-device dialog.
extern rt::Text<9> DESTINO;       // "Disco", "Archivo", "MetaFile", "Email"...
extern rt::Text<255> TMPFILE;     // base name of every file written
extern rt::Text<255> GENPRINT;    // device name for printing to disk
extern rt::Text<255> SAVPRINTER;  // device name saved before printing to disk
extern int16_t NCOPIAS;           // copies
extern rt::Text<255> LOGO;        // image file of the report's logo
extern uint8_t SLCFONT;           // non-zero: the font below replaces the report's own
extern rt::Text<60> TYPEFACE;
extern int16_t FONTSIZE;   // points
extern int32_t FONTCOLOR;  // 0xBBGGRR
extern int32_t FONTSTYLE;  // weight and style flags of the font
extern uint8_t LANDSCAPE;  // non-zero: print landscape

}  // namespace KEO
