// The workspace: every global that the program's operations share, with its
// value at start. The program has one, owned by main and handed to every
// window. Names are the program's own; types are the ones the comparisons
// and roundings depend on: number = double, 32-bit float = float, 16-bit
// integer = int16_t, 32-bit integer = int32_t, text = std::string (UTF-8).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "workspace/bounded_array.h"

namespace lumo {

inline constexpr int kMaxPuntos = 5000;
using PointArray = BoundedArray<float, 1, kMaxPuntos>;
using NumberPointArray = BoundedArray<double, 1, kMaxPuntos>;
using InfoTexts = BoundedArray<std::string, 0, 20>;
// Tables of interference maxima and tracked peaks: entries 1..100.
inline constexpr int kMaxEntradas = 100;
using EntryArray = BoundedArray<float, 1, kMaxEntradas>;

// Codes of Tipo_Detector.
inline constexpr double kDetectorHpibBC = 1;
inline constexpr double kDetectorCard = 2;
inline constexpr double kDetectorHpibLCK = 3;
inline constexpr double kDetectorPrueba = 4;

// Codes of Estado_Salvado.
inline constexpr double kUnsaved = 1;  // a finished scan that has not been saved
inline constexpr double kSaved = 2;    // saved, or nothing to protect

struct Workspace {
    // Spectrum on screen.
    double Num_Puntos = 0;  // N, 1..5000
    double Lon1 = 0;        // nm
    double Lon2 = 0;        // nm; point i lies at Lon1 + (i - 1) (Lon2 - Lon1) / N
    PointArray Espectro;
    PointArray Traza1, Traza2;
    double Lon1_Aux = 0;
    InfoTexts Datos_Info;
    double Estado_Salvado = 0;
    PointArray RegistroX, RegistroY, RegistroZ;
    // Range of the spectrum each register was copied from: start empty and end
    // 0 until the first copy.
    std::optional<double> Lon1_RegX, Lon1_RegY, Lon1_RegZ;
    float Lon2_RegX = 0, Lon2_RegY = 0, Lon2_RegZ = 0;
    std::int16_t Respuesta_Aviso = 0;

    // Acquisition.
    double Tipo_Detector = 0;  // 0: none chosen
    double Modo_Espectro = 0;  // 1 simple, 2 double
    std::int16_t Signo_Detector = 0;
    double Factor_Amplificador = 0;
    double Duracion = 0;               // s
    std::int32_t Intervalo_Reloj = 0;  // ms
    // Intervalo_Reloj came from Duracion by the timer rule ("Condiciones", a loaded file,
    // "Número de puntos" after them), not typed in "Ajuste": the scan then spreads its
    // points over the duration itself (acquisition/timer_rule.h).
    bool interval_from_duration = false;
    double Estado_Barrido = 0;  // 0 idle, 1 scanning
    double Punto_Actual = 0;
    double Tiempo_Fijo = 0, Factor_Barrido = 0;
    float Intervalo_Fijo = 0;

    // Files, messages and clipboard.
    std::string Fichero_Datos;
    // The spectrum's own file: the path last saved or loaded by the main window's Salvar and
    // Cargar. Its save dialog proposes it; the other save dialogs make their names from it.
    std::string Fichero_Espectro;
    // The background last chosen for a refinement of peaks (energy/background.h's Background,
    // as its number), which the next refinement in either window offers first.
    std::int16_t Fondo_Refinamiento = 0;
    std::string Titulo_Mensaje;
    std::string Portapapeles_Texto;

    // Selection on the main plot.
    double Modo_Seleccion = 0;
    double Lon_Izq = 0;
    float Lon_Der = 0;
    double Izquierda_Marcada = 0;
    std::int16_t Derecha_Marcada = 0;
    double Lon_Sel_Izq = 0, Lon_Sel_Der = 0;  // limits of a zoom or a partial operation, nm
    double Punto_Izq = 0, Punto_Der = 0;      // their point indices (Indice_Punto)
    double Puntos_Ampliados = 0;
    // The range in force when "Ampliar escala eje X" was last chosen; empty until then.
    std::optional<double> Lon1_Guardada, Lon2_Guardada;
    // A zoom is in force: Lon1, Lon2 are the zoomed window and Lon1_Guardada, Lon2_Guardada
    // the spectrum's own range (see operations/own_range.h).
    bool zoom_in_force = false;

    // Spectrum arithmetic.
    float Factor_Multiplicar = 0;  // the factor of the last "Multiplicar"
    PointArray Espectro_Aux;       // the reference read from disk for normalising
    double Lon1_Ref = 0;           // range of that reference, nm
    float Lon2_Ref = 0;

    // Sample analysis, energy, absorption and pressure.
    double Indice_Refraccion = 0;
    float Grosor = 0;  // micrometres
    // The accumulation run behind "Acumular" (interference maxima and peak tracking).
    std::int16_t Modo_Acumula = 0;     // 1 interference maxima, 2 tracked peaks
    std::int16_t Num_Max_Pedidos = 0;  // entries the run accumulates, at most 100
    std::int16_t Indice_Acumula = 0;   // the entry the next press fills, from 1
    std::int16_t Grosor_Pedido = 0;    // 1: the run ends with the thickness
    EntryArray Lon_Maximos;            // nm
    EntryArray Sigue_Lon;              // nm
    EntryArray Sigue_Int;              // the plot's intensity unit
    EntryArray Sigue_Magnitud;         // the changing quantity, in the user's unit
    float Valor_Magnitud = 0;          // last value accepted in Tempe_Form
    PointArray Energia;
    double Ener_Min = 0, Ener_Max = 0;
    NumberPointArray Alfa;
    double Alfa_Max = 0;
    double Alfa_Inicio = 0;
    std::int16_t Alfa_Fin = 0;
    // The absorption calculation's own: the answer to the transparency question (6 Yes, 7 No)
    // and the transmittance typed for the lower energy limit.
    std::int16_t Muestra_Transparente = 0;
    float Transmitancia_Limite = 0;
    // Whether Lon_Izq and Lon_Der were last marked as the absorption limits (Modo_Seleccion
    // 1): a zoom or a partial operation also writes them, and its marks are no such limits.
    bool Izquierda_Absorcion = false, Derecha_Absorcion = false;
    // Band-edge plots: the derived curves and their tops; Num_Clic counts the line tool's
    // clicks.
    NumberPointArray Alfa_Cuadrado, Alfa_Raiz;
    PointArray Log_Alfa;
    double Alfa_Cuadrado_Max = 0, Alfa_Raiz_Max = 0;
    float Log_Alfa_Max = 0;
    double Num_Clic = 1;
    // The excitonic edge model: its parameters and the curve computed last.
    float Ener_Gap = 0, Ener_Ionizacion = 0, Anchura_Exciton = 0, Anchura_Continuo = 0;
    float Constante_Elliot = 0;
    PointArray Alfa_Calculada;
    // The limits read from the .ABS file loaded last in the absorption window.
    double Ener_Min_Fichero = 0;
    float Ener_Max_Fichero = 0;
    double Tipo_Pico = 0;  // 1 Lorentzian, 2 Gaussian, 3 pseudo-Voigt; 0 (empty) before any choice
    double Pico_Energia = 0;
    float Pico_Anchura = 0;

    // Energy window: x limits (eV) and the last comparison spectrum read from disk.
    double Ene_Inf = 0, Ene_Sup = 0;
    double Num_Puntos_Disco = 0, Lon1_Disco = 0, Lon2_Disco = 0;
    PointArray Espectro_Disco, Energia_Disco;
    // Peak fits, shared by the energy and the absorption windows: the marked peak, the
    // model curve, the table of accumulated peaks and the working copies of the data.
    double Pico_Altura = 0;
    double Energia_Marcada = 0;  // -1 once "Energía" was pressed since "Parámetros"
    PointArray Pico_Calculado;
    BoundedArray<double, 1, 20> Picos_Energia, Picos_Altura;
    BoundedArray<float, 1, 20> Picos_Anchura;
    // The pseudo-Voigt's mixing η (0..1) of the marked peak and of each accumulated one; the
    // other shapes do not read it.
    double Pico_Eta = 0.5;
    BoundedArray<double, 1, 20> Picos_Eta;
    double Indice_Pico = 1;  // the slot the next "Acumular pico" fills
    NumberPointArray Resto_Espectro, Resto_Alfa;
    std::int16_t Modo_Presion = 0;
    float Factor_Pres_Membrana = 0;
    std::int16_t Num_Medida = 0;

    // Cell pressure from the ruby line: the lines marked on the main plot (nm), their
    // marks (-1 once marked), the pressure last computed (kbar) and the table of
    // measurements, slots 1..100: the membrane pressure (bar; empty for a slot never
    // filled) and the sample pressure (kbar, 0 for a slot never filled).
    double Lambda_Rubi = 0, Lambda_Neon = 0;
    double Rubi_Marcado = 0, Neon_Marcado = 0;
    float Presion = 0;
    BoundedArray<std::optional<double>, 1, kMaxEntradas> Pres_Membrana;
    BoundedArray<float, 1, kMaxEntradas> Presion_Medida;

    // Wavelength calibration (calibration/scan_range.h): the monochromator's own readings
    // (nm) at the start and end of the last scan whose range a calibration set, and the
    // range it set; empty while no scan was calibrated.
    struct LecturaCalibrada {
        double lectura1 = 0, lectura2 = 0;
        double lon1 = 0, lon2 = 0;
    };
    std::optional<LecturaCalibrada> Lectura_Monocromador;
};

// The values that start-up gives the workspace, in the order the main window
// sets them (the scan state first, then modes and factors, then the range,
// then the pressure counters). Texts, the configuration values and the date
// stamp are set by the start-up of the main window.
void set_start_values(Workspace& ws);

// The date stamp of information slot 12: "<date> (<time>)".
std::string date_stamp(const std::string& short_date, const std::string& time_of_day);

// The date and time for a file name, so that names sort by date: a date in the laboratory's
// form dd/mm/yyyy turns into yyyy-mm-dd ("14/12/2026", "01:51:11" give
// "2026-12-14 01:51:11"); a date in any other form stays as it is.
std::string file_name_stamp(const std::string& short_date, const std::string& time_of_day);

}  // namespace lumo
