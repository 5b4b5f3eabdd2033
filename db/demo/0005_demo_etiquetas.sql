-- Demo plant's box labels, in ZPL for the line's Zebra printers: product,
-- lot, slaughter and production dates, net weight, box number and the box
-- number as a Code 128 barcode.
--
-- Layout 2 is the internal market's (destination 1, which prints labels):
-- its query takes the slaughter lot and day, the production and slaughter
-- dates, and reads the weighing this station has just recorded (the
-- weighing ids are drawn on the station's own connection).  Layout 1 is
-- the line label of DESOSSA BOVINOS 1, where station DEMO weighs: it takes
-- the production order and reads that order's last weighing.
--
-- Box number: the box the weighing created (automatic quartering), else
-- the weighing id in ten digits.
--
-- Applied once per database after 0004, as postgres, in one transaction.

UPDATE kavro_ven.layout_exp
   SET descricao = 'Etiqueta caixa mercado interno',
       ativo = 'S',
       novo_layout = 0,
       sql = $sql$
SELECT P.codigo_produto,
       P.descricao AS produto,
       COALESCE(CAST(:LOTE AS text), CAST(PL.numero_lote AS text), '') AS lote,
       COALESCE(CAST(:DIA AS text), '') AS dia,
       COALESCE(CAST(:DATA_PRODUCAO AS date), CAST(PD.data_movimento AS date)) AS data_producao,
       COALESCE(CAST(:DATA_ABATE AS date), CAST(O.data_abate AS date)) AS data_abate,
       PD.peso,
       COALESCE(LE.numero_caixa, lpad(CAST(PD.id_pesagem_desossa AS text), 10, '0')) AS numero_caixa
  FROM kavro_pec.pesagem_desossa PD
  JOIN kavro_pcp.ordem_producao O ON O.id_ordem_producao = PD.id_ordem_producao
  LEFT JOIN kavro_ven.produto P ON P.sequencial_produto = PD.sequencial_produto
  LEFT JOIN kavro_pcp.parametro_lote PL ON PL.id_parametro_lote = PD.id_parametro_lote
  LEFT JOIN kavro_pcp.lote_entrada LE ON LE.id_lote_entrada = PD.id_lote_entrada AND LE.origem = 'QA'
 WHERE PD.id_pesagem_desossa = currval('kavro_pec.sq_pesagem_desossa')
$sql$
 WHERE id_layout_exp = 2;

UPDATE kavro_ven.layout_exp
   SET descricao = 'Etiqueta caixa carne bovina',
       ativo = 'S',
       novo_layout = 0,
       sql = $sql$
SELECT P.codigo_produto,
       P.descricao AS produto,
       CAST(COALESCE(PL.numero_lote, O.id_tabela_pcp) AS text) AS lote,
       CAST(PD.data_movimento AS date) AS data_producao,
       CAST(O.data_abate AS date) AS data_abate,
       PD.peso,
       COALESCE(LE.numero_caixa, lpad(CAST(PD.id_pesagem_desossa AS text), 10, '0')) AS numero_caixa
  FROM kavro_pec.pesagem_desossa PD
  JOIN kavro_pcp.ordem_producao O ON O.id_ordem_producao = PD.id_ordem_producao
  LEFT JOIN kavro_ven.produto P ON P.sequencial_produto = PD.sequencial_produto
  LEFT JOIN kavro_pcp.parametro_lote PL ON PL.id_parametro_lote = PD.id_parametro_lote
  LEFT JOIN kavro_pcp.lote_entrada LE ON LE.id_lote_entrada = PD.id_lote_entrada AND LE.origem = 'QA'
 WHERE PD.id_ordem_producao = kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric))
 ORDER BY PD.id_pesagem_desossa DESC
 LIMIT 1
$sql$
 WHERE id_layout_exp = 1;

UPDATE kavro_pcp.linha_producao SET localiza_op_said_prod_codbarra = 1 WHERE id_linha_producao = 1;

-- Registers (one line each) and their fields.  Layout 2 ids 2xx, layout 1
-- ids 1xx; fields are register id * 10 + order.  The weight register is
-- fixed width: caption, the weight in nine characters, the unit.
INSERT INTO kavro_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
SELECT l * 100 + r, l, r, CASE WHEN r = 8 THEN 1 ELSE 0 END
  FROM generate_series(1, 2) l, generate_series(1, 11) r
 WHERE NOT (l = 1 AND r = 5);

INSERT INTO kavro_ven.layout_exp_campo
       (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome)
SELECT (l * 100 + c.r) * 10 + c.o, l * 100 + c.r, c.o, c.tipo, c.formato, c.tamanho, c.conteudo, c.nome
  FROM generate_series(1, 2) l
 CROSS JOIN (VALUES
    (1,  1, 'C', NULL,          NULL, '^XA^CI27^PW800^LL600',           'INICIO'),
    (2,  1, 'C', NULL,          NULL, '^FO40,30^A0N,44,44^FD',          NULL),
    (2,  2, 'V', NULL,          NULL, 'produto',                        'PRODUTO'),
    (2,  3, 'C', NULL,          NULL, '^FS',                            NULL),
    (3,  1, 'C', NULL,          NULL, '^FO40,90^A0N,28,28^FDCODIGO: ',  NULL),
    (3,  2, 'V', NULL,          NULL, 'codigo_produto',                 'CODIGO'),
    (3,  3, 'C', NULL,          NULL, '^FS',                            NULL),
    (4,  1, 'C', NULL,          NULL, '^FO40,130^A0N,28,28^FDLOTE: ',   NULL),
    (4,  2, 'V', NULL,          NULL, 'lote',                           'LOTE'),
    (4,  3, 'C', NULL,          NULL, '^FS',                            NULL),
    (5,  1, 'C', NULL,          NULL, '^FO400,130^A0N,28,28^FDDIA: ',   NULL),
    (5,  2, 'V', NULL,          NULL, 'dia',                            'DIA'),
    (5,  3, 'C', NULL,          NULL, '^FS',                            NULL),
    (6,  1, 'C', NULL,          NULL, '^FO40,170^A0N,28,28^FDABATE: ',  NULL),
    (6,  2, 'V', 'DD/MM/YYYY',  NULL, 'data_abate',                     'ABATE'),
    (6,  3, 'C', NULL,          NULL, '^FS',                            NULL),
    (7,  1, 'C', NULL,          NULL, '^FO40,210^A0N,28,28^FDPRODUCAO: ', NULL),
    (7,  2, 'V', 'DD/MM/YYYY',  NULL, 'data_producao',                  'PRODUCAO'),
    (7,  3, 'C', NULL,          NULL, '^FS',                            NULL),
    (8,  1, 'C', NULL,          33,   '^FO40,260^A0N,50,50^FDPESO LIQ.: ', NULL),
    (8,  2, 'V', '9G990D000',   9,    'peso',                           'PESO'),
    (8,  3, 'C', NULL,          6,    ' KG^FS',                         NULL),
    (9,  1, 'C', NULL,          NULL, '^FO40,330^A0N,28,28^FDCAIXA: ',  NULL),
    (9,  2, 'V', NULL,          NULL, 'numero_caixa',                   'CAIXA'),
    (9,  3, 'C', NULL,          NULL, '^FS',                            NULL),
    (10, 1, 'C', NULL,          NULL, '^FO40,380^BY3^BCN,120,Y,N,N^FD', NULL),
    (10, 2, 'V', NULL,          NULL, 'numero_caixa',                   'CODIGO_BARRAS'),
    (10, 3, 'C', NULL,          NULL, '^FS',                            NULL),
    (11, 1, 'C', NULL,          NULL, '^XZ',                            'FIM')
 ) AS c (r, o, tipo, formato, tamanho, conteudo, nome)
 WHERE NOT (l = 1 AND c.r = 5);

SELECT setval('kavro_ven.sq_layout_exp_registro',
              (SELECT max(id_layout_exp_registro) FROM kavro_ven.layout_exp_registro));
SELECT setval('kavro_ven.sq_layout_exp_campo',
              (SELECT max(id_layout_exp_campo) FROM kavro_ven.layout_exp_campo));
