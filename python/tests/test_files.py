"""Spectrum and register files: round trips byte for byte, the window's Cargar and Salvar
against the module's reading and writing, and every damaged-file class of the window's tests
raising FileError with the window's number, text and line."""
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
    assert isinstance(e, lumo.RunError)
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


@pytest.mark.parametrize("intensity,number", [([], 5), (numpy.ones(5001), 5), ([3.5e38], 6)])
def test_a_spectrum_the_files_cannot_hold_is_refused(intensity, number):
    with pytest.raises(lumo.RunError) as raised:
        lumo.Spectrum(intensity, 400, 800)
    assert raised.value.number == number


def test_an_unknown_text_name_is_refused():
    with pytest.raises(KeyError):
        lumo.Spectrum([1], 400, 800, {"muestra": "x"})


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
