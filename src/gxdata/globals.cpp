/*
 * Gives the externs of the header their single storage; a variable declared there needs its
 * definition here, with the same type and text length, or the program fails to build or link. The
 * plain numbers, dates and times start at 0.
 */
#include "gxdata/globals.h"

namespace GLO {

rt::Text<20> CIAUSR;
rt::Text<2> BODEGA;
rt::Text<20> IDSEDE;
rt::Text<100> EMPRESA;
rt::Text<30> USUARIO;

rt::Date FECHA = 0;
rt::Time HORA = 0;
rt::Text<40> PREFIJOCNS;
rt::Text<250> STRING;
rt::Text<20> INDICE;
rt::Text<4> UND;
rt::Queue<gxdata::QCL_Row> QCL;
gxdata::QCL_Row QCLROW;
// With three rows in QCL the usable positions are 1 to 3, so one is subtracted for a zero-based
// index.
size_t QCLPOS = 0;
gxdata::StatementText FILTRADO;
gxdata::StatementText ORDEN;
rt::Text<255> RPMTO;
int32_t TREG = 0;
rt::Text<1> VARIABLEALFA;

rt::Text<30> ESTADORQU;
rt::Text<16> NRO_D;
rt::Text<16> NRO_H;
uint8_t SALTO = 0;
uint8_t IMPRIMEDET = 0;
rt::Text<20> TIPASIG;
rt::Text<2> UPG;
rt::Text<3> VIA;
uint8_t NRO_COTIZ = 0;
rt::Text<20> IDTERCERO;
rt::Date FECHA_HOY = 0;
gxdata::PCTO_Group PCTO;

}  // namespace GLO

namespace KEO {

rt::Text<30> USUARIO;
rt::Text<12> APLICACION;
rt::Text<4> GRUPO;
rt::Text<25> PROCESO;
rt::Text<60> CNFOPCION;
rt::Text<20> COMPANIA;

uint8_t A_ADI = 0;
uint8_t A_MOD = 0;
uint8_t A_BOR = 0;
uint8_t A_VERONLY = 0;

rt::Text<9> DESTINO;
rt::Text<255> TMPFILE;
rt::Text<255> GENPRINT;
rt::Text<255> SAVPRINTER;
int16_t NCOPIAS = 0;
rt::Text<255> LOGO;
uint8_t SLCFONT = 0;
rt::Text<60> TYPEFACE;
int16_t FONTSIZE = 0;
int32_t FONTCOLOR = 0;
int32_t FONTSTYLE = 0;
uint8_t LANDSCAPE = 0;

}  // namespace KEO
