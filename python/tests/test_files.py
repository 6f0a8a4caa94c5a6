"""Spectrum and register files: round trips byte for byte, the window's Cargar and Salvar
against the module's reading and writing, and every damaged-file class of the window's tests
raising FileError with the window's number, text and line."""
import errno
import os
import pathlib
import pickle
import subprocess
import sys
import threading

import numpy
import pytest

import lumo

# Fixtures written in the laboratory's complete layout (N, range, N values and fourteen texts,
# CR LF), which Salvar writes back byte for byte.
SPECTRA = ["asc_500_110s.ASC", "asc_small.ASC", "asc_quote_in_text.ASC",
           "peaks_lorentz.ASC", "peaks_gauss.ASC"]
REGISTERS = ["register_x_small.ASC"]


def numeric_lines(path):
    """N, the range and the intensities of a spectrum file, read independently of Lumo."""
    lines = open(path, "rb").read().decode("cp1252").split("\r\n")
    n = int(float(lines[0])) or 500
    return n, float(lines[1]), float(lines[2]), numpy.array(lines[3:3 + n], dtype=numpy.float32)


@pytest.mark.parametrize("name", SPECTRA)
def test_a_spectrum_written_back_is_the_same_bytes(name, data, tmp_path):
    s = lumo.read_spectrum(data(name))
    out = tmp_path / name
    lumo.write_spectrum(str(out), s)
    assert out.read_bytes() == open(data(name), "rb").read()


@pytest.mark.parametrize("name", REGISTERS)
def test_a_register_written_back_is_the_same_bytes(name, data, tmp_path):
    r = lumo.read_register(data(name))
    out = tmp_path / name
    lumo.write_register(str(out), r)
    assert out.read_bytes() == open(data(name), "rb").read()


@pytest.mark.parametrize("name", SPECTRA + REGISTERS + ["asc_zero_count.ASC", "asc_no_texts.ASC",
                                                        "asc_partial_texts.ASC",
                                                        "records_old_spectrum_crlf.asc",
                                                        "records_old_spectrum_lf.asc"])
def test_the_module_reads_what_the_window_loads(name, data):
    s = lumo.read_spectrum(data(name))
    shown, messages = lumo._window.load(data(name))
    assert messages == []
    assert (s.start_nm, s.end_nm) == (shown.start_nm, shown.end_nm)
    assert s.intensity.dtype == numpy.float32
    assert s.intensity.tobytes() == shown.intensity.tobytes()
    # The texts the file holds; the window keeps its own (empty) ones for the others.
    for k, (name_, text) in enumerate(s.texts.items()):
        assert list(shown.texts.values())[k] == text, name_


def test_the_values_are_those_of_the_file(data):
    n, lon1, lon2, values = numeric_lines(data("asc_500_110s.ASC"))
    s = lumo.read_spectrum(data("asc_500_110s.ASC"))
    assert len(s) == n == 500
    assert (s.start_nm, s.end_nm) == (lon1, lon2)
    assert s.intensity.tobytes() == values.tobytes()
    # Point i where it was measured: start + (i - 1) (end - start) / N.
    numpy.testing.assert_array_equal(s.wavelength, lon1 + numpy.arange(n) * ((lon2 - lon1) / n))
    assert s.duration == 110 and s.interval == int(1000 * 110 / 500 - 20)
    assert s.texts["scan_time"].endswith(" s")


def test_the_intensities_are_a_view_of_the_spectrum(data):
    s = lumo.read_spectrum(data("asc_small.ASC"))
    a = s.intensity
    a[0] = 7
    assert s.intensity[0] == 7  # no copy: the array is the spectrum's own


def test_the_window_reads_what_the_module_wrote_and_the_other_way(tmp_path):
    texts = {"sample": "rubí nº 3", "pressure": "2.5 GPa", "notes": "comillas \"dentro\""}
    s = lumo.Spectrum(numpy.linspace(-1.5, 3.25, 37), 690.0, 698.5, texts)
    mine, theirs = tmp_path / "modulo.ASC", tmp_path / "ventana.ASC"
    lumo.write_spectrum(str(mine), s)
    assert lumo._window.save(str(theirs), s) == []
    assert mine.read_bytes() == theirs.read_bytes()
    shown, messages = lumo._window.load(str(mine))
    assert messages == []
    back = lumo.read_spectrum(str(theirs))
    assert shown.intensity.tobytes() == back.intensity.tobytes()
    # The file keeps the 7 digits of a float.
    numpy.testing.assert_allclose(back.intensity, s.intensity, rtol=5e-7, atol=1e-7)
    assert back.texts["sample"] == "rubí nº 3" and back.texts["notes"] == texts["notes"]
    assert back.texts["date"] == ""


def put(tmp_path, name, content):
    p = tmp_path / name
    p.write_bytes(content)
    return str(p)


HEADER = b"800\r\n300\r\n600\r\n"
FIFTY = b"".join(b"%d\r\n" % i for i in range(1, 51))
NOT_A_COUNT = "Número de puntos del fichero no válido ({}): ha de ser un número entero de 1 a 5000"
DAMAGED = [
    # what, file (name, bytes; None: the fixture or a missing file), number, message, line
    ("800 points announced, 50 held", ("corto.ASC", HEADER + FIFTY), 62,
     "Error 62: capacidad sobrepasada", 54),
    ("letters in a value", ("letras.ASC", b"3\r\n400\r\n800\r\n1\r\n2x\r\n3\r\n"), 13,
     "Error  13: No coinciden los tipos", 5),
    ("a count of 2.5", ("medio.ASC", b"2.5\r\n400\r\n800\r\n1\r\n2\r\n"), 9,
     "Error  9: " + NOT_A_COUNT.format("2.5"), 1),
    ("6000 points", ("asc_6000.ASC", None), 9, "Error  9: " + NOT_A_COUNT.format("6000"), 1),
    ("empty", ("vacio.ASC", b""), 62, "Error 62: capacidad sobrepasada", 1),
    ("binary", ("binario.ASC", b"\x7fELF\x02\x01\x01\0\0\0"), 13,
     "Error  13: No coinciden los tipos", 1),
    ("missing", ("no_existe.ASC", None), 53, "Error 53: ese fichero no existe", None),
]


@pytest.mark.parametrize("what,file,number,message,line", DAMAGED, ids=[c[0] for c in DAMAGED])
def test_a_damaged_file_raises_the_windows_error(what, file, number, message, line, data,
                                                 tmp_path):
    name, content = file
    if content is not None:
        path = put(tmp_path, name, content)
    elif name == "no_existe.ASC":
        path = str(tmp_path / name)
    else:
        path = data(name)
    with pytest.raises(lumo.FileError) as raised:
        lumo.read_spectrum(path)
    e = raised.value
    assert (e.number, e.message, e.file, e.line) == (number, message, path, line)
    assert isinstance(e, lumo.RunError) and isinstance(e, OSError)
    # The file system's failures carry their errno; a file Lumo cannot read as a spectrum none.
    assert e.errno == (errno.ENOENT if number == 53 else None)
    assert isinstance(e, FileNotFoundError) == (number == 53)
    assert e.filename == path
    where = f"Fichero: {name}" + (f", línea {line}" if line else "")
    assert str(e) == f"{message}\n{where}"
    # The window shows the same box.
    _, shown = lumo._window.load(path)
    assert shown == [f"MENSAJE DE ERROR: {message}\n{where}"]


@pytest.mark.parametrize("target,number,message", [
    ("", 52, "Error 52: nombre de fichero incorrecto"),
    ("no/existe/a.ASC", 76, "Error  76: No se ha encontrado la ruta de acceso"),
    (".", 75, "Error 75: camino de acceso incorrecto"),
])
def test_a_write_that_fails_raises_the_windows_error(target, number, message, tmp_path):
    path = "" if target == "" else str(tmp_path / target)
    s = lumo.Spectrum([1, 2, 3], 400, 800)
    with pytest.raises(lumo.FileError) as raised:
        lumo.write_spectrum(path, s)
    assert (raised.value.number, raised.value.message, raised.value.line) == (number, message,
                                                                             None)


@pytest.mark.parametrize("intensity,number,text", [
    ([], 5, "El número de puntos debe ser un número entero entre 1 y 5000"),
    (numpy.ones(5001), 5, "El número de puntos debe ser un número entero entre 1 y 5000"),
    ([3.5e38], 6, "Error 6: Desbordamiento"),
    ([1, 2, numpy.nan], 5, "valor no numérico (NaN) en el punto 3"),
])
def test_a_spectrum_the_files_cannot_hold_is_refused(intensity, number, text):
    with pytest.raises(lumo.ArgumentError) as raised:
        lumo.Spectrum(intensity, 400, 800)
    assert isinstance(raised.value, ValueError)
    assert raised.value.number == number
    assert raised.value.message.endswith(text.split(": ")[-1])


@pytest.mark.parametrize("start,end", [(numpy.nan, 800), (400, numpy.inf), (-numpy.inf, 800)])
def test_a_range_that_is_not_a_number_is_refused(start, end):
    with pytest.raises(ValueError, match="finite"):
        lumo.Spectrum([1, 2, 3], start, end)


def test_the_texts_are_strs_by_known_names():
    with pytest.raises(KeyError):
        lumo.Spectrum([1], 400, 800, {"muestra": "x"})
    with pytest.raises(TypeError):
        lumo.Spectrum([1], 400, 800, {"sample": 3})
    with pytest.raises(TypeError):
        lumo.Spectrum([1], 400, 800, ["sample"])


@pytest.mark.parametrize("analysis", [
    lambda s: lumo.write_spectrum(os.devnull, s),
    lambda s: lumo.derivative(s),
    lambda s: lumo.smooth(s),
    lambda s: lumo.energies(s) is not None and lumo.peak_sum(s, [(2.0, 1.0, 0.1)]),
    lambda s: lumo.refine_peaks(s, [(2.0, 1.0, 0.1)]),
    lambda s: lumo.absorption(s, left_nm=410, right_nm=790, thickness_um=1, index=3.5),
    lambda s: lumo.normalise(lumo.Spectrum(numpy.ones(50), 400, 800), s),
])
@pytest.mark.parametrize("value,text", [(numpy.nan, "valor no numérico (NaN) en el punto 17"),
                                        (-numpy.inf, "valor infinito en el punto 17")])
def test_a_value_written_into_the_intensities_is_refused_at_the_next_analysis(
        analysis, value, text):
    s = lumo.Spectrum(numpy.linspace(1, 2, 50), 400, 800)
    s.intensity[16] = value
    with pytest.raises(lumo.ArgumentError) as raised:
        analysis(s)
    assert raised.value.message == text and isinstance(raised.value, ValueError)


def test_paths_may_be_pathlib_paths_bytes_or_any_pathlike(data, tmp_path):
    class Where:  # a PathLike of a script's own
        def __init__(self, p):
            self.p = p

        def __fspath__(self):
            return str(self.p)

    source = pathlib.Path(data("asc_small.ASC"))
    expected = lumo.read_spectrum(str(source)).intensity.tobytes()
    for path in [source, Where(source), os.fsencode(source)]:
        assert lumo.read_spectrum(path).intensity.tobytes() == expected
    out = tmp_path / "ñandú.ASC"  # a name beyond ASCII
    lumo.write_spectrum(out, lumo.read_spectrum(source))
    lumo.write_register(tmp_path / "r.ASC", lumo.read_spectrum(source))
    assert lumo.read_register(tmp_path / "r.ASC").intensity.tobytes() == expected
    assert out.read_bytes() == source.read_bytes()
    # Any iterable of paths: a generator from a folder's glob.
    got = lumo.read_spectra(p for p in sorted(tmp_path.glob("*.ASC")))
    assert len(got) == 2
    with pytest.raises(TypeError):
        lumo.read_spectra(str(source))
    with pytest.raises(TypeError):
        lumo.read_spectrum(3)


def test_except_oserror_catches_a_missing_file(tmp_path):
    try:
        lumo.read_spectrum(tmp_path / "no_hay.ASC")
    except OSError as e:
        assert e.errno == errno.ENOENT and isinstance(e, FileNotFoundError)
        assert e.filename == str(tmp_path / "no_hay.ASC")
        assert str(e) == "Error 53: ese fichero no existe\nFichero: no_hay.ASC"
    else:
        pytest.fail("no OSError")
    with pytest.raises(FileNotFoundError):
        lumo.read_spectrum(tmp_path / "no" / "existe.ASC")  # no such folder: 76


@pytest.mark.parametrize("wavelength", [
    numpy.linspace(690, 700, 501),
    numpy.linspace(700, 690, 501),         # descending
    690 + 0.02 * numpy.arange(501) * (1 + 1e-9),
])
def test_a_spectrum_from_its_wavelengths_keeps_them(wavelength):
    y = numpy.exp(-((wavelength - 694) / 0.5) ** 2)
    s = lumo.Spectrum.from_arrays(wavelength, y, texts={"sample": "rubí"})
    assert len(s) == 501 and s.texts["sample"] == "rubí"
    numpy.testing.assert_allclose(s.wavelength, wavelength, rtol=0, atol=1e-9)
    step = (wavelength[-1] - wavelength[0]) / 500
    assert s.start_nm == wavelength[0]
    assert s.end_nm == pytest.approx(wavelength[0] + 501 * step, abs=1e-9)
    assert s.step_nm == pytest.approx(step, rel=1e-12)


@pytest.mark.parametrize("wavelength,intensity,message", [
    (numpy.r_[400.0, 401.0, 402.5, 403.0], numpy.ones(4), "point 3 lies at 402.5 nm"),
    (numpy.geomspace(400, 800, 100), numpy.ones(100), "not a uniform grid"),
    (numpy.r_[400.0, 401.0, 402.0], numpy.ones(4), "same length"),
    (numpy.r_[400.0], numpy.ones(1), "two points or more"),
    (numpy.r_[400.0, 400.0], numpy.ones(2), "not all be the same"),
    (numpy.r_[400.0, numpy.nan], numpy.ones(2), "finite"),
])
def test_wavelengths_off_a_uniform_grid_are_refused(wavelength, intensity, message):
    with pytest.raises(ValueError, match=message):
        lumo.Spectrum.from_arrays(wavelength, intensity)


def test_the_repr_says_what_a_spectrum_is():
    s = lumo.Spectrum(numpy.ones(500), 690, 700, {"sample": "rubí", "notes": "<b>"})
    r = repr(s)
    for part in ["N=500", "start_nm=690.0", "end_nm=700.0", "step_nm=0.02", "699.98 nm",
                 "'sample': 'rubí'", "'notes': '<b>'"]:
        assert part in r, part
    html = s._repr_html_()
    assert "<svg" in html and "<polyline" in html and "&lt;b&gt;" in html


def test_wavelength_and_energy_are_read_only():
    s = lumo.Spectrum(numpy.ones(10), 400, 500)
    before = s.energy.copy()
    for name in ["wavelength", "energy"]:
        a = getattr(s, name)
        assert not a.flags.writeable
        with pytest.raises(ValueError):
            a -= 1
    numpy.testing.assert_array_equal(s.energy, before)
    x = s.energy.copy()  # a copy is the script's own
    x -= x[0]
    numpy.testing.assert_array_equal(s.energy, before)
    assert s.intensity.flags.writeable


def test_a_spectrum_pickles(data):
    s = lumo.read_spectrum(data("asc_500_110s.ASC"))
    back = pickle.loads(pickle.dumps(s))
    assert back.intensity.tobytes() == s.intensity.tobytes()
    assert (back.start_nm, back.end_nm, back.texts) == (s.start_nm, s.end_nm, s.texts)
    assert (back.duration, back.interval) == (s.duration, s.interval)
    numpy.testing.assert_array_equal(back.energy, s.energy)


def test_threads_must_be_one_or_more(data):
    with pytest.raises(ValueError):
        lumo.read_spectra([data("asc_small.ASC")], threads=0)


LIMITED = """
import resource, sys
import numpy, numpy.random  # all the interpreter needs loaded before the limit
import lumo
paths = sys.argv[1:]
# A process limit: address space for the interpreter and a few thread stacks, no more.
size = int(open("/proc/self/statm").read().split()[0]) * resource.getpagesize()
resource.setrlimit(resource.RLIMIT_AS, (size + 48 * 2**20, size + 48 * 2**20))
got = lumo.read_spectra(paths, threads=200)
print(len(got), sum(float(s.intensity[0]) for s in got))
"""


def test_more_threads_than_the_system_grants_read_with_fewer(tmp_path):
    paths = []
    for k in range(300):
        p = tmp_path / f"s{k:03d}.ASC"
        lumo.write_spectrum(p, lumo.Spectrum(numpy.full(20, k), 400, 800))
        paths.append(str(p))
    run = subprocess.run([sys.executable, "-c", LIMITED, *paths], capture_output=True,
                         text=True, env=os.environ | {"MALLOC_ARENA_MAX": "1"}, timeout=120)
    assert run.returncode == 0, run.stderr  # today: SIGABRT (-6), "terminate called ..."
    assert run.stdout.split() == ["300", str(float(sum(range(300))))]


def test_many_files_read_in_one_call_come_back_in_order(data, tmp_path):
    paths = []
    for k in range(40):
        s = lumo.Spectrum(numpy.full(50, k, dtype=numpy.float32), 400, 800)
        p = tmp_path / f"s{k:02d}.ASC"
        lumo.write_spectrum(str(p), s)
        paths.append(str(p))
    got = lumo.read_spectra(paths, threads=4)
    assert [float(s.intensity[0]) for s in got] == list(range(40))
    one = lumo.read_spectra(paths, threads=1)
    assert all(a.intensity.tobytes() == b.intensity.tobytes() for a, b in zip(got, one))


def test_the_first_failing_file_of_many_is_reported(data, tmp_path):
    bad = put(tmp_path, "letras.ASC", b"3\r\n400\r\n800\r\n1\r\n2x\r\n3\r\n")
    paths = [data("asc_small.ASC"), str(tmp_path / "falta.ASC"), bad]
    with pytest.raises(lumo.FileError) as raised:
        lumo.read_spectra(paths, threads=3)
    assert raised.value.number == 53 and raised.value.file == paths[1]


def test_files_read_from_several_python_threads_give_the_same_spectra(data):
    names = SPECTRA * 4
    results = [None] * len(names)

    def read(k):
        results[k] = lumo.read_spectrum(data(names[k])).intensity.tobytes()

    threads = [threading.Thread(target=read, args=(k,)) for k in range(len(names))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for k, name in enumerate(names):
        assert results[k] == lumo.read_spectrum(data(name)).intensity.tobytes()
