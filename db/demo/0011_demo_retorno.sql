-- Demo plant: labels composed in the background, second copies, returns.
--
-- The box labels are composed after the weighing, on the label thread's
-- own connection: the demo layouts read the weighing they are for from
-- :ID_PESAGEM_DESOSSA (the station binds it) instead of the last value the
-- station's session drew, or the order's newest weighing, which by then
-- may be the next unit's.
--
-- Applied once per database after 0009, as postgres, in one transaction.

UPDATE kavro_ven.layout_exp
   SET sql = replace(sql,
                     'WHERE PD.id_pesagem_desossa = currval(''kavro_pec.sq_pesagem_desossa'')',
                     'WHERE PD.id_pesagem_desossa = COALESCE(kavro.numero_para_id(CAST(:ID_PESAGEM_DESOSSA AS numeric)),'
                     || ' currval(''kavro_pec.sq_pesagem_desossa''))')
 WHERE id_layout_exp = 2;

UPDATE kavro_ven.layout_exp
   SET sql = replace(sql,
                     'WHERE PD.id_ordem_producao = kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric))',
                     'WHERE PD.id_ordem_producao = kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric))'
                     || ' AND (CAST(:ID_PESAGEM_DESOSSA AS numeric) IS NULL'
                     || ' OR PD.id_pesagem_desossa = kavro.numero_para_id(CAST(:ID_PESAGEM_DESOSSA AS numeric)))')
 WHERE id_layout_exp = 1;

-- Why a label is printed a second time.
INSERT INTO kavro_pcp.motivo_segunda_via (id_motivo_segunda_via, descricao) VALUES
    (1, 'ETIQUETA DANIFICADA'),
    (2, 'ETIQUETA ILEGIVEL'),
    (3, 'FALHA DE IMPRESSAO')
ON CONFLICT (id_motivo_segunda_via) DO NOTHING;

-- The supervisor may print second copies; the operator may not.
UPDATE kavro_rh.funcionario SET permite_impressao_2_via = 1 WHERE upper(btrim(username)) = 'SUPERVISOR';

-- Returns at TENDAL REPROCESSO 1 (line 4, order 4011 of table 401): the
-- line takes raw material back ("&Retornar Matéria-Prima") as movement 101.
UPDATE kavro_pcp.linha_producao
   SET utiliza_retorno_materia_prima = 1, tp_mov_entrada_retorno_des = 101
 WHERE id_linha_producao = 4;

-- The returned box's label (layout 21), the hindquarter's material: product,
-- the new box's weight, pieces and number, and the number as a barcode.
INSERT INTO kavro_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql)
VALUES (21, 'Etiqueta retorno de matéria-prima', 'S', 0, $sql$
SELECT P.codigo_produto, P.descricao AS produto, LE.peso, LE.quantidade, LE.numero_caixa,
       CAST(LE.data_producao AS date) AS data_producao
  FROM kavro_pcp.lote_entrada LE
  JOIN kavro_ven.produto P ON P.sequencial_produto = LE.sequencial_produto
 WHERE LE.numero_caixa = :NUMERO_CAIXA
$sql$)
ON CONFLICT (id_layout_exp) DO NOTHING;

INSERT INTO kavro_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
SELECT 2100 + r, 21, r, 0 FROM generate_series(1, 7) r
ON CONFLICT DO NOTHING;

INSERT INTO kavro_ven.layout_exp_campo
       (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome)
VALUES (21011, 2101, 1, 'C', NULL, NULL, '^XA^CI27^PW800^LL600', NULL),
       (21021, 2102, 1, 'C', NULL, NULL, '^FO40,30^A0N,44,44^FDRETORNO ', NULL),
       (21022, 2102, 2, 'V', NULL, NULL, 'produto', 'PRODUTO'),
       (21023, 2102, 3, 'C', NULL, NULL, '^FS', NULL),
       (21031, 2103, 1, 'C', NULL, NULL, '^FO40,90^A0N,28,28^FDCODIGO: ', NULL),
       (21032, 2103, 2, 'V', NULL, NULL, 'codigo_produto', 'CODIGO'),
       (21033, 2103, 3, 'C', NULL, NULL, '^FS', NULL),
       (21041, 2104, 1, 'C', NULL, NULL, '^FO40,150^A0N,28,28^FDPRODUCAO: ', NULL),
       (21042, 2104, 2, 'V', 'DD/MM/YYYY', NULL, 'data_producao', 'PRODUCAO'),
       (21043, 2104, 3, 'C', NULL, NULL, '^FS', NULL),
       (21051, 2105, 1, 'C', NULL, NULL, '^FO40,210^A0N,50,50^FDPESO LIQ.: ', NULL),
       (21052, 2105, 2, 'V', 'FM99990D000', NULL, 'peso', 'PESO'),
       (21053, 2105, 3, 'C', NULL, NULL, ' KG^FS', NULL),
       (21061, 2106, 1, 'C', NULL, NULL, '^FO40,300^BY3^BCN,120,Y,N,N^FD', NULL),
       (21062, 2106, 2, 'V', NULL, NULL, 'numero_caixa', 'CAIXA'),
       (21063, 2106, 3, 'C', NULL, NULL, '^FS', NULL),
       (21071, 2107, 1, 'C', NULL, NULL, '^XZ', NULL)
ON CONFLICT DO NOTHING;

UPDATE kavro_mat.material SET id_layout_exp = 21 WHERE codigo_material = 'M9001';
